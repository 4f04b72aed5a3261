/*
 * Turns the callbacks of a skeleton's track into tasks that can be awaited. PlayOnce is the core:
 * it sets the animation, lets two handlers write one shared outcome, and waits until that settles.
 * PlayTimes repeats it, and PlayLoopAnimationAsync chains begin, loop and end with their sounds.
 * An interruption leaves PlayOnce as OperationCanceled and so also ends the sequence awaiting it.
 */
#include "world/AnimationAwaitables.h"

#include <memory>
#include <utility>

#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"

namespace world {

ENGINE_REGISTER(AnimData, "Sandbox.Gameplay.AnimData") {
    t.Field("_animation", &AnimData::_animation);
    t.Field("_tapAnimBegin", &AnimData::_tapAnimBegin);
    t.Field("_tapAnimLoop", &AnimData::_tapAnimLoop);
    t.Field("_tapAnimEnd", &AnimData::_tapAnimEnd);
}

ENGINE_REGISTER(LoopStateSoundPlayer, "Sandbox.Gameplay.LoopStateSoundPlayer") {
    t.Field("_audioSource", &LoopStateSoundPlayer::_audioSource);
    t.Field("_beginClip", &LoopStateSoundPlayer::_beginClip);
    t.Field("_loopClip", &LoopStateSoundPlayer::_loopClip);
    t.Field("_endClip", &LoopStateSoundPlayer::_endClip);
}

void LoopStateSoundPlayer::PlaySingleClip(const engine::AssetRef<engine::AudioClip>& clip) {
    if (!_audioSource) return;
    _audioSource->SetLoop(false);
    _audioSource->Stop();
    // The source has been stopped by now, so an unset clip leaves silence.
    if (auto c = clip.Get()) _audioSource->PlayOneShot(c);
}

void LoopStateSoundPlayer::PlayLoop() {
    if (!_audioSource) return;
    _audioSource->SetLoop(true);
    _audioSource->SetClip(_loopClip.Get());
    _audioSource->Play();
}

namespace {
enum class Outcome { Running, Completed, Interrupted };
}

engine::Task<> Extensions::PlayAnimationAsync(engine::Ref<engine::Skeleton> skeletonAnimation, std::string state, int trackID,
                                              bool loop) {
    return PlayOnce(Watched{skeletonAnimation}, std::move(state), trackID, loop);
}

engine::Task<> Extensions::PlayOnce(Watched watched, std::string state, int trackID, bool loop) {
    engine::Ref<engine::Skeleton> skeletonAnimation = watched.skeleton;
    if (!skeletonAnimation) co_return;
    engine::TrackEntry entry = skeletonAnimation->SetAnimation(trackID, state, loop);
    auto outcome = std::make_unique<Outcome>(Outcome::Running);
    // The handlers write through this raw pointer, so while the skeleton lives they must be
    // removed before the outcome's owner leaves scope.
    Outcome* result = outcome.get();
    engine::EventToken completed = entry.OnComplete([result](engine::TrackEntry) {
        // The first event wins: an animation that completed and is then replaced still counts as
        // completed.
        if (*result == Outcome::Running) *result = Outcome::Completed;
    });
    engine::EventToken interrupted = entry.OnInterrupt([result](engine::TrackEntry) {
        if (*result == Outcome::Running) *result = Outcome::Interrupted;
    });
    auto settled = [result, skeletonAnimation, entry] {
        // An entry that became invalid while still Running also ends the wait, and the task then
        // returns normally.
        return *result != Outcome::Running || !skeletonAnimation || !entry.IsValid();
    };
    co_await engine::WaitUntil(settled);
    // A skeleton that went away ends the wait as a completion: its owner is going too.
    if (!skeletonAnimation) co_return;
    entry.RemoveHandler(completed);
    entry.RemoveHandler(interrupted);
    // Thrown only after both handlers are removed, so the exception leaves none behind.
    if (*result == Outcome::Interrupted) throw engine::OperationCanceled();
}

// The type of the last argument picks the overload: true or false plays through PlayOnce, while 1
// means one pass through PlayTimes.
engine::Task<> Extensions::PlayAnimationAsync(engine::Ref<engine::Skeleton> skeletonAnimation, std::string state, int trackID,
                                              int loopCount) {
    return PlayTimes(Watched{skeletonAnimation}, std::move(state), trackID, loopCount);
}

engine::Task<> Extensions::PlayTimes(Watched watched, std::string state, int trackID, int loopCount) {
    // A count of 3 sets the animation three times, each after the last has completed. Zero or less
    // sets nothing and completes.
    for (int i = 0; i < loopCount; ++i) {
        engine::Task<> once = PlayOnce(watched, state, trackID, false);
        co_await once;
    }
}

engine::Task<> Extensions::PlayLoopAnimationAsync(AnimData animData, engine::TaskCompletionSource<> completionSource, int trackID,
                                                  LoopStateSoundPlayer* soundPlayer) {
    if (soundPlayer) {
        soundPlayer->PlayBegin();
        // The loop is started without waiting for the begin clip to finish.
        soundPlayer->PlayLoop();
    }
    engine::Task<> begin = PlayAnimationAsync(animData.Animation(), animData.TapAnimBegin(), trackID, false);
    co_await begin;
    // Not awaited, because a looping animation's task already finishes at its first completion
    // while the track plays on. The completion source decides when the loop gives way to the end
    // animation on the same track.
    engine::Forget(PlayAnimationAsync(animData.Animation(), animData.TapAnimLoop(), trackID, true));
    engine::Task<> done = completionSource.GetTask();
    co_await done;
    if (soundPlayer) soundPlayer->PlayEnd();
    engine::Task<> end = PlayAnimationAsync(animData.Animation(), animData.TapAnimEnd(), trackID, false);
    co_await end;
}

}  // namespace world
