#pragma once
#include <exception>
#include <memory>
#include <utility>

#include "engine/task/Task.h"

namespace engine {

namespace detail {

template <typename T>
class CompletionSourceBase {
public:
    CompletionSourceBase() : core_(std::make_shared<TaskCore<T>>()) {}

    engine::Task<T> GetTask() const { return engine::Task<T>(core_); }
    bool IsDone() const { return core_->IsDone(); }
    // Each of these ends the task and wakes its awaiters at once; once ended, later calls are
    // ignored and return false.
    bool TrySetCanceled() { return core_->Settle(TaskCoreBase::Status::Canceled); }
    bool TrySetException(std::exception_ptr failure) {
        if (!failure) return false;
        return core_->Settle(TaskCoreBase::Status::Faulted, std::move(failure));
    }

protected:
    std::shared_ptr<TaskCore<T>> core_;
};

}  // namespace detail

// A task ended by hand, for work that is not a coroutine (callbacks, events). Copies share one
// task. A source dropped unset leaves its awaiters waiting until their owner goes or a reset.
template <typename T = void>
class TaskCompletionSource : public detail::CompletionSourceBase<T> {
public:
    bool TrySetResult(T value) {
        if (this->core_->IsDone()) return false;
        this->core_->value.emplace(std::move(value));
        return this->core_->Settle(detail::TaskCoreBase::Status::Succeeded);
    }
};

template <>
class TaskCompletionSource<void> : public detail::CompletionSourceBase<void> {
public:
    bool TrySetResult() { return core_->Settle(detail::TaskCoreBase::Status::Succeeded); }
};

}  // namespace engine
