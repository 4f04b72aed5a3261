/*
 * Maps a contact count to one of the bounce clips and plays it once, staying silent without clips
 * or an audio source.
 */
#include "objects/ItemFallSound.h"

#include <algorithm>

#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(ItemFallSound, "Sandbox.Gameplay.Items.ItemFallSound") {
    t.Field("_sounds", &ItemFallSound::_sounds);
    t.Field("_audioSource", &ItemFallSound::_audioSource);
}

void ItemFallSound::Initialize() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
}

void ItemFallSound::Play(int id) {
    if (_sounds.empty() || !_audioSource) return;
    int last = static_cast<int>(_sounds.size()) - 1;
    // With three clips, id 5 clamps to 2, the last one.
    if (auto clip = _sounds[static_cast<size_t>(std::clamp(id, 0, last))].Get()) _audioSource->PlayOneShot(clip);
}

}  // namespace objects
