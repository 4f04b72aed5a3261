/*
 * Turns a tween's end into a task: a watcher on its node sets the result when the tween completes
 * or is killed.
 */
#include "engine/tween/TweenAwait.h"

#include "engine/task/TaskCompletionSource.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Task<> AwaitTween(Tween tween, CancellationToken token) {
    using namespace detail::tweens;
    // Tested before the lookup, so a cancelled token throws even for a dead tween.
    if (token.IsCancellationRequested()) {
        tween.Kill();
        throw OperationCanceled();
    }
    Node* node = Find(tween.Id());
    if (!node || !TargetAlive(*node)) co_return;
    TaskCompletionSource<> ended;
    node->watchers.push_back([ended](bool) mutable { ended.TrySetResult(); });
    try {
        co_await WaitFor(ended.GetTask(), token);
    } catch (const OperationCanceled&) {
        tween.Kill();
        throw;
    }
}

}  // namespace engine
