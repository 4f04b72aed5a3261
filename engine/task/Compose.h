#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"

namespace engine {

namespace detail {
Task<> WhenAllCores(std::vector<std::shared_ptr<TaskCoreBase>> cores);
Task<int> WhenAnyCores(std::vector<std::shared_ptr<TaskCoreBase>> cores);
Task<bool> TimeOutCore(std::shared_ptr<TaskCoreBase> core, float seconds, std::string what, CancellationToken token);
}  // namespace detail

// Ends when every task has ended. Then the first failure (in list order) is thrown; failing
// that, OperationCanceled when one was canceled.
inline Task<> WhenAll(std::vector<Task<>> tasks) {
    std::vector<std::shared_ptr<detail::TaskCoreBase>> cores;
    cores.reserve(tasks.size());
    for (auto& t : tasks) cores.push_back(t.Core());
    return detail::WhenAllCores(std::move(cores));
}

template <typename... T>
Task<> WhenAll(const Task<T>&... tasks) {
    return detail::WhenAllCores({tasks.Core()...});
}

// The values in list order, once all succeeded.
template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<std::shared_ptr<detail::TaskCoreBase>> cores;
    for (auto& t : tasks) cores.push_back(t.Core());
    co_await detail::WhenAllCores(std::move(cores));
    std::vector<T> values;
    values.reserve(tasks.size());
    for (auto& t : tasks) values.push_back(detail::TakeResult<T>(t.Core().get(), false));
    co_return values;
}

// The index of the first task to end (succeeded, faulted or canceled: await that task to read
// how); -1 for an empty list.
inline Task<int> WhenAny(std::vector<Task<>> tasks) {
    std::vector<std::shared_ptr<detail::TaskCoreBase>> cores;
    cores.reserve(tasks.size());
    for (auto& t : tasks) cores.push_back(t.Core());
    return detail::WhenAnyCores(std::move(cores));
}

template <typename... T>
Task<int> WhenAny(const Task<T>&... tasks) {
    return detail::WhenAnyCores({tasks.Core()...});
}

// Waits for the task at most seconds (scaled). Gives true when time ran out, after logging the
// error "Time-out after <seconds> s[: what]"; the task itself goes on. A task that ends in time
// gives false, or throws its failure or OperationCanceled.
template <typename T>
Task<bool> TimeOut(const Task<T>& task, float seconds, std::string what = {}, CancellationToken token = {}) {
    return detail::TimeOutCore(task.Core(), seconds, std::move(what), std::move(token));
}

}  // namespace engine
