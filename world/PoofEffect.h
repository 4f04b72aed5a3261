#pragma once
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace world {

// The puff shown where an item vanishes or comes back; it hands itself back when it ends.
class PoofEffect : public engine::Component {
    ENGINE_REFLECT(PoofEffect);

public:
    static constexpr const char* kAnimation = "animation";

    void PlayEffect();

    void OnCreate() override;

private:
    void FinishAnimation();

    engine::Ref<engine::Skeleton> _skeletonAnimation;
    engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace world
