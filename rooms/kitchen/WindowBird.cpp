/*
 * Animates a window: a tap plays a sound and one of two bird animations, while three clouds drift
 * on their own from Start. OnTap raises isPlayAnimation and the Bird routine lowers it when the
 * animation is over, so taps in between do nothing.
 */
#include "rooms/kitchen/WindowBird.h"

#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"

namespace kitchen {

ENGINE_REGISTER(WindowBird, "Sandbox.Gameplay.Kichen.WindowBird") {
    t.Field("_soundStart", &WindowBird::_soundStart);
    t.Field("speedClouds", &WindowBird::speedClouds);
    t.Field("_skeletonAnimation", &WindowBird::_skeletonAnimation);
    t.Field("cloud1", &WindowBird::cloud1);
    t.Field("cloud2", &WindowBird::cloud2);
    t.Field("cloud3", &WindowBird::cloud3);
    t.Field("_bird1Animation", &WindowBird::_bird1Animation);
    t.Field("_bird2Animation", &WindowBird::_bird2Animation);
}

void WindowBird::Start() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    engine::Routines::Start(this, Clouds());
}

void WindowBird::OnTap() {
    if (isPlayAnimation) return;
    isPlayAnimation = true;
    if (_audioSource)
        if (auto c = _soundStart.Get()) _audioSource->PlayOneShot(c);
    // Rolls 0 to 50 pick _bird2Animation, a chance of 51 in 100.
    const std::string& bird = engine::Random::Range(0, 100) < 51 ? _bird2Animation : _bird1Animation;
    // Stays zero without a skeleton, so taps are accepted again almost at once.
    float duration = 0;
    if (_skeletonAnimation) {
        _skeletonAnimation->SetAnimation(0, bird, false);
        duration = _skeletonAnimation->AnimationDuration(bird);
    }
    engine::Routines::Start(this, Bird(duration));
}

engine::Routine WindowBird::Bird(float duration) {
    co_await engine::Delay(duration);
    // Clears the track first and leaves a brief pause before the next tap can start a bird.
    if (_skeletonAnimation) _skeletonAnimation->SetEmptyAnimation(0, 0);
    co_await engine::Delay(0.01f);
    isPlayAnimation = false;
}

void WindowBird::Drift(engine::Transform cloud) {
    if (!cloud) return;
    // speedClouds is a range of travel times in seconds, so larger values make slower clouds.
    float time = engine::Random::Range(speedClouds.x, speedClouds.y);
    engine::Tweens::MoveLocalX(cloud, 5, time).SetEase(engine::Ease::Linear).SetLoops(-1).SetTarget(object());
}

// Five-second gaps between the starts keep the clouds from setting off together.
engine::Routine WindowBird::Clouds() {
    Drift(cloud1);
    co_await engine::Delay(5);
    Drift(cloud2);
    co_await engine::Delay(5);
    Drift(cloud3);
}

}  // namespace kitchen
