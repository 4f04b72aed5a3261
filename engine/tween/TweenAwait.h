#pragma once
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"

namespace engine {

// co_await AwaitTween(tween, token), or co_await tween.Await(token): ends when the tween
// completes or dies otherwise (killed, its target destroyed), quietly; at once for a tween that
// is already dead. When the token fires first, the tween is killed where it is (no completion)
// and the co_await throws OperationCanceled, as every cancelled wait does.
Task<> AwaitTween(Tween tween, CancellationToken token = {});

}  // namespace engine
