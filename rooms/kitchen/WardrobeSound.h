#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace kitchen {

// The open and shut clips of a door, played over whatever its source plays.
class WardrobeSound : public engine::Component {
    ENGINE_REFLECT(WardrobeSound);

public:
    engine::AssetRef<engine::AudioClip> _soundOpen, _soundClose;
    engine::Ref<engine::AudioSource> _audioSource;

    void PlayOpen() { Play(_soundOpen); }
    void PlayClose() { Play(_soundClose); }

    void Start() override;

private:
    void Play(const engine::AssetRef<engine::AudioClip>& clip);
};

}  // namespace kitchen
