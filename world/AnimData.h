/*
 * Pairs the animation names and the sound clips of a three-stage action, so that one routine can
 * play both side by side. AnimData only carries values, while LoopStateSoundPlayer drives its
 * audio source.
 */
#pragma once
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace world {

// One skeletal animation with its begin, loop and end animation names.
struct AnimData {
    ENGINE_REFLECT(AnimData);

public:
    engine::Ref<engine::Skeleton> _animation;
    std::string _tapAnimBegin, _tapAnimLoop, _tapAnimEnd;

    engine::Ref<engine::Skeleton> Animation() const { return _animation; }
    const std::string& TapAnimBegin() const { return _tapAnimBegin; }
    const std::string& TapAnimLoop() const { return _tapAnimLoop; }
    const std::string& TapAnimEnd() const { return _tapAnimEnd; }
};

// A sound source with begin, loop and end clips.
struct LoopStateSoundPlayer {
    ENGINE_REFLECT(LoopStateSoundPlayer);

public:
    engine::Ref<engine::AudioSource> _audioSource;
    engine::AssetRef<engine::AudioClip> _beginClip, _loopClip, _endClip;

    // Begin and end share PlaySingleClip, which stops the source first, so the end clip cuts the
    // loop off.
    void PlayBegin() { PlaySingleClip(_beginClip); }
    void PlayEnd() { PlaySingleClip(_endClip); }
    void PlaySingleClip(const engine::AssetRef<engine::AudioClip>& clip);
    // Unlike the single clips, the loop becomes the source's own clip.
    void PlayLoop();
};

}  // namespace world
