/*
 * Builds the combined waits on type-erased task cores: all, any, and one with a time limit. Each
 * is a coroutine that awaits a request from Wait.h and then turns the end states of the cores into
 * a result or an exception.
 */
#include "engine/task/Compose.h"

#include <cstdio>

#include "engine/core/Log.h"

// Awaited requests are built as named locals: g++ 12 mishandles brace-initialised temporaries
// (and initializer lists) in the operand of a co_await.

namespace engine::detail {

// Waits for the cores one by one, which takes no longer than the slowest, as those that ended
// meanwhile are skipped.
Task<> WhenAllCores(std::vector<std::shared_ptr<TaskCoreBase>> cores) {
    for (auto& core : cores) {
        if (!core || core->IsDone()) continue;
        AnyWait one;
        one.cores.push_back(core);
        co_await std::move(one);
    }
    bool canceled = false;
    for (auto& core : cores) {
        if (!core) continue;
        if (core->status == TaskCoreBase::Status::Faulted) core->Observe();  // throws
        // Just noted here, so a failure at index 2 still wins over a cancellation at index 0.
        if (core->status == TaskCoreBase::Status::Canceled) canceled = true;
    }
    if (canceled) throw OperationCanceled();
}

Task<int> WhenAnyCores(std::vector<std::shared_ptr<TaskCoreBase>> cores) {
    if (cores.empty()) co_return -1;
    AnyWait any;
    any.cores = std::move(cores);
    int index = co_await std::move(any);
    co_return index;
}

Task<bool> TimeOutCore(std::shared_ptr<TaskCoreBase> core, float seconds, std::string what, CancellationToken token) {
    TimeOutWait wait;
    wait.core = std::move(core);
    wait.seconds = seconds;
    wait.token = std::move(token);
    bool timedOut = co_await std::move(wait);
    if (timedOut) {
        char text[64];
        std::snprintf(text, sizeof text, "Time-out after %g s", static_cast<double>(seconds));
        // With 2.5 seconds and "load" this logs "Time-out after 2.5 s: load".
        Log::Error(what.empty() ? std::string(text) : std::string(text) + ": " + what);
    }
    co_return timedOut;
}

}  // namespace engine::detail
