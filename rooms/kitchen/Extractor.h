#pragma once
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "rooms/kitchen/TapProp.h"

namespace kitchen {

// The cooker hood: a tap starts it (it then hums in a loop), the next tap stops it.
class Extractor : public TapProp {
    ENGINE_REFLECT(Extractor);

public:
    engine::Ref<engine::Skeleton> _skeletonAnimation;
    bool isPlaying = false;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::AssetRef<engine::AudioClip> _soundStart, _soundAction, _soundFinish;

    void OnTap() override;
    void Start() override;

private:
    void PlayOnce(const engine::AssetRef<engine::AudioClip>& clip);
    void StartAction();
};

}  // namespace kitchen
