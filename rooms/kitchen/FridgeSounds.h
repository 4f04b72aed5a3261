/*
 * Plays a door clip as a one-shot on an audio source, which a door calls from its Toggle.
 */
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace kitchen {

// The fridge door's open and shut clips; an unset clip stays silent.
class FridgeSounds : public engine::Component {
    ENGINE_REFLECT(FridgeSounds);

public:
    engine::Ref<engine::AudioSource> audioSourceStandart;
    engine::AssetRef<engine::AudioClip> _soundOpen, _soundClose;

    void PlayOpen() { Play(_soundOpen); }
    void PlayClose() { Play(_soundClose); }

private:
    void Play(const engine::AssetRef<engine::AudioClip>& clip) {
        // Looked up on first use, so the component needs no Start; with no source on the object,
        // the call does nothing.
        if (!audioSourceStandart) audioSourceStandart = GetComponent<engine::AudioSource>();
        if (!audioSourceStandart) return;
        if (auto c = clip.Get()) audioSourceStandart->PlayOneShot(c);
    }
};

}  // namespace kitchen
