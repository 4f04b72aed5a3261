/*
 * Declares a tap prop that pairs one tap handler with two routines, one given a duration and one
 * taking no arguments, plus a helper that works on a single cloud at a time. The sound, skeleton,
 * clouds and animation names are public fields, so code outside the class can set them.
 */
#pragma once
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "rooms/kitchen/TapProp.h"

namespace kitchen {

// The kitchen window: clouds drift past for ever and a tap brings one of two birds.
class WindowBird : public TapProp {
    ENGINE_REFLECT(WindowBird);

public:
    engine::Ref<engine::AudioSource> _audioSource;
    engine::AssetRef<engine::AudioClip> _soundStart;
    engine::Vector2 speedClouds{10, 20};
    engine::Ref<engine::Skeleton> _skeletonAnimation;
    engine::Transform cloud1, cloud2, cloud3;
    std::string _bird1Animation = "bird-1";
    std::string _bird2Animation = "bird-2";
    bool isPlayAnimation = false;

    void OnTap() override;
    void Start() override;

private:
    engine::Routine Bird(float duration);
    engine::Routine Clouds();
    void Drift(engine::Transform cloud);
};

}  // namespace kitchen
