/*
 * Swaps the clip of an audio source at creation in the themed mode, and leaves the source
 * untouched in the default one.
 */
#include "world/ThemedSoundSwitcher.h"

#include "engine/scene/Reflection.h"
#include "world/ThemedLoading.h"

namespace world {

ENGINE_REGISTER(ThemedSoundSwitcher, "Sandbox.Gameplay.Themes.ThemedSoundSwitcher") {
    t.Field("_soundSource", &ThemedSoundSwitcher::_soundSource);
    t.Field("_themedSound", &ThemedSoundSwitcher::_themedSound);
    t.Field("_playOnAwake", &ThemedSoundSwitcher::_playOnAwake);
}

void ThemedSoundSwitcher::OnCreate() {
    if (!themed::IsOn()) return;
    // A source set in the scene data wins; the one on this object is the fallback.
    if (!_soundSource) _soundSource = GetComponent<engine::AudioSource>();
    if (!_soundSource) return;
    _soundSource->SetClip(_themedSound.Get());
    // Comes after SetClip, so the themed clip is what starts.
    if (_playOnAwake) _soundSource->Play();
}

}  // namespace world
