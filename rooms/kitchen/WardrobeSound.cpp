/*
 * Plays door clips as one-shots on the audio source of its own object, unless another has been
 * set.
 */
#include "rooms/kitchen/WardrobeSound.h"

#include "engine/scene/Reflection.h"

namespace kitchen {

ENGINE_REGISTER(WardrobeSound, "Sandbox.Gameplay.WardrobeSound") {
    t.Field("_soundOpen", &WardrobeSound::_soundOpen);
    t.Field("_soundClose", &WardrobeSound::_soundClose);
}

void WardrobeSound::Start() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
}

void WardrobeSound::Play(const engine::AssetRef<engine::AudioClip>& clip) {
    // Looks again in case a door sounds before Start; without a source or clip it stays silent.
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) return;
    if (auto c = clip.Get()) _audioSource->PlayOneShot(c);
}

}  // namespace kitchen
