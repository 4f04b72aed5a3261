#pragma once
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "world/AnimData.h"

namespace world {

// Awaitable skeleton animations. Each completes at the first completion of what it set, ends
// cancelled when another animation interrupts it, and completes at once when the skeleton is
// gone or the animation's entry ends without completing, so nothing waits on a missing
// animation.
class Extensions {
public:
    static engine::Task<> PlayAnimationAsync(engine::Ref<engine::Skeleton> skeletonAnimation, std::string state, int trackID,
                                             bool loop);
    static engine::Task<> PlayAnimationAsync(engine::Ref<engine::Skeleton> skeletonAnimation, std::string state, int trackID,
                                             int loopCount);
    // Begin once, the loop until the completion source completes, then the end once; the sound
    // player (may be null) follows with its begin, loop and end clips.
    static engine::Task<> PlayLoopAnimationAsync(AnimData animData, engine::TaskCompletionSource<> completionSource, int trackID,
                                                 LoopStateSoundPlayer* soundPlayer);

private:
    // Held inside a plain struct so the wait is not bound to the skeleton's life (a task with a
    // component parameter ends cancelled with it): a skeleton that goes completes the wait.
    struct Watched {
        engine::Ref<engine::Skeleton> skeleton;
    };
    static engine::Task<> PlayOnce(Watched watched, std::string state, int trackID, bool loop);
    static engine::Task<> PlayTimes(Watched watched, std::string state, int trackID, int loopCount);
};

}  // namespace world
