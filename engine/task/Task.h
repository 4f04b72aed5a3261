#pragma once
#include <concepts>
#include <coroutine>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/task/Cancellation.h"
#include "engine/task/TaskDetail.h"
#include "engine/task/Wait.h"

namespace engine {

template <typename T = void>
class Task;

namespace detail {

template <typename T>
struct IsTaskType<Task<T>> : std::true_type {};

template <typename T>
class TaskPromise;

struct TaskFinal {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) const noexcept {
        // The frame goes first, so everything woken below sees it gone.
        std::shared_ptr<TaskCoreBase> core = std::move(handle.promise().core);
        void* self = handle.address();
        handle.destroy();
        FinishTask(std::move(core), self);
    }
    void await_resume() const noexcept {}
};

class TaskPromiseCommon : public TaskPromiseBase {
public:
    std::suspend_never initial_suspend() noexcept { return {}; }
    TaskFinal final_suspend() noexcept { return {}; }
    void unhandled_exception() { Fail(); }

    auto await_transform(TimeWait wait) { return TimeWaiter(this, std::move(wait)); }
    auto await_transform(PredicateWait wait) { return PredicateWaiter(this, std::move(wait)); }
    auto await_transform(SceneLoadWait wait) { return SceneLoadWaiter(this, std::move(wait)); }
    auto await_transform(RoutineWait wait) { return RoutineWaiter(this, std::move(wait)); }
    auto await_transform(RoutineHandle routine) { return RoutineWaiter(this, RoutineWait{{}, routine, {}}); }
    auto await_transform(BindWait wait) {
        Bind(wait.object, wait.component);
        return BindWaiter(this);
    }
    auto await_transform(AnyWait wait) { return AnyWaiter(this, std::move(wait.cores)); }
    auto await_transform(TimeOutWait wait) {
        return TimeOutWaiter(this, std::move(wait.core), wait.seconds, std::move(wait.token));
    }
    template <typename U>
    auto await_transform(TaskWait<U> wait) {
        return CoreWaiter<U>(this, std::move(wait.core), true, std::move(wait.token));
    }
    template <typename U>
    auto await_transform(Task<U>&& task) {
        return CoreWaiter<U>(this, task.Core(), true, {});
    }
    template <typename U>
    auto await_transform(const Task<U>& task) {
        return CoreWaiter<U>(this, task.Core(), false, {});
    }
    template <ForeignAwaitable A>
    auto await_transform(A&& awaitable) {
        using Awaiter = decltype(AwaiterOf(std::forward<A>(awaitable)));
        using Stored = std::conditional_t<std::is_lvalue_reference_v<Awaiter>, Awaiter, std::remove_cvref_t<Awaiter>>;
        return Guarded<Stored>(AwaiterOf(std::forward<A>(awaitable)), this);
    }

};

// Member coroutines of components (the object is the first argument) and coroutines with a
// component parameter (a reference, a pointer or a Ref) bind to the first such component.
//
// A lambda's closure is still incomplete when its promise is made, as may be a type a
// parameter points to: neither is taken for a component.
template <typename A>
concept CompleteType = requires { sizeof(A); };

template <typename A>
concept ComponentType = CompleteType<A> && std::derived_from<A, Component>;

template <typename A>
struct IsComponentRef : std::false_type {};
template <typename T>
struct IsComponentRef<Ref<T>> : std::bool_constant<ComponentType<T>> {};

template <typename A>
concept ComponentArgument = ComponentType<std::remove_cvref_t<A>>
                            || (std::is_pointer_v<std::remove_cvref_t<A>>
                                && ComponentType<std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<A>>>>)
                            || IsComponentRef<std::remove_cvref_t<A>>::value;

template <typename A>
ComponentId ComponentIdOf(const A& arg) {
    if constexpr (IsComponentRef<std::remove_cvref_t<A>>::value) return arg.Id();
    else if constexpr (std::is_pointer_v<std::remove_cvref_t<A>>) return arg ? arg->Id() : ComponentId{};
    else return arg.Id();
}

// The first component among a coroutine's parameters, or none.
template <typename... Args>
ComponentId FirstComponentOf(const Args&... args) {
    ComponentId found;
    auto consider = [&found](const auto& arg) {
        if constexpr (ComponentArgument<decltype(arg)>) {
            if (found.IsNone()) found = ComponentIdOf(arg);
        }
    };
    (consider(args), ...);
    return found;
}

template <typename... Args>
concept HasComponentArgument = (ComponentArgument<Args> || ...);

template <typename T>
class TaskPromise final : public TaskPromiseCommon {
public:
    TaskPromise() {
        this->core = std::make_shared<TaskCore<T>>();
        this->frame = std::coroutine_handle<TaskPromise>::from_promise(*this);
    }
    template <typename... Args>
        requires HasComponentArgument<Args...>
    explicit TaskPromise(Args&... args) : TaskPromise() {
        this->BindOwner(FirstComponentOf(args...));
    }
    Task<T> get_return_object();
    void return_value(T value) {
        auto* typed = static_cast<TaskCore<T>*>(this->core.get());
        typed->value.emplace(std::move(value));
        typed->status = TaskCoreBase::Status::Succeeded;
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseCommon {
public:
    TaskPromise() {
        core = std::make_shared<TaskCore<void>>();
        frame = std::coroutine_handle<TaskPromise>::from_promise(*this);
    }
    template <typename... Args>
        requires HasComponentArgument<Args...>
    explicit TaskPromise(Args&... args) : TaskPromise() {
        this->BindOwner(FirstComponentOf(args...));
    }
    Task<void> get_return_object();
    void return_void() { core->status = TaskCoreBase::Status::Succeeded; }
};

void Forget(std::shared_ptr<TaskCoreBase> core);

}  // namespace detail

// An awaitable piece of work as a C++20 coroutine. It starts at once and runs synchronously to
// its first suspension; later it resumes on the frame loop (see Wait.h for the waits). Copies
// share one task. A task ends succeeded, faulted (an exception left it) or canceled.
//
// Cancellation: a wait whose token fires throws OperationCanceled out of its co_await, at once
// (inside the Cancel call). Uncaught, it ends the task canceled, and every co_await of that task
// throws it in turn. Awaiters of a task that ends, and of a TaskCompletionSource that is set,
// resume at once too.
//
// Owners: a member coroutine of a component, and a coroutine with a component parameter (a
// reference, a pointer or a Ref; the first one counts, `this` included), is bound to that
// component, so a helper such as `Task<> Blink(float seconds, Lamp* lamp)` ends with its lamp;
// co_await BindTo(owner) binds any task (to an object too). A task started for a component
// that is already gone does not run. When the owner
// is destroyed, the task's frame is destroyed without running any more of its code (not even
// its catch blocks), and its awaiters see it canceled once that teardown is over. A task that is
// running at that moment ends at its next co_await. Tasks do not end when their object is
// merely deactivated.
//
// A faulted task whose failure nobody observes is logged once, when the last copy goes.
//
// g++ 12: never co_await an expression that builds a lambda or a braced aggregate owning
// resources (capturing a string, a shared_ptr, a token...): the compiler destroys it twice. Name
// it first. WaitUntil and WaitWhile refuse such a predicate at compile time.
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;

    // An empty task reads as done; awaiting it gives a default value.
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskCore<T>> core) : core_(std::move(core)) {}

    bool IsValid() const { return core_ != nullptr; }
    bool IsDone() const { return !core_ || core_->IsDone(); }
    bool IsSucceeded() const { return core_ && core_->status == detail::TaskCoreBase::Status::Succeeded; }
    bool IsFaulted() const { return core_ && core_->status == detail::TaskCoreBase::Status::Faulted; }
    bool IsCanceled() const { return core_ && core_->status == detail::TaskCoreBase::Status::Canceled; }
    // The value once succeeded, else none.
    const T* Result() const
        requires(!std::is_void_v<T>)
    {
        return IsSucceeded() ? &*core_->value : nullptr;
    }

    const std::shared_ptr<detail::TaskCore<T>>& Core() const { return core_; }

private:
    std::shared_ptr<detail::TaskCore<T>> core_;
};

template <typename T>
Task<T> detail::TaskPromise<T>::get_return_object() {
    return Task<T>(std::static_pointer_cast<TaskCore<T>>(this->core));
}
inline Task<void> detail::TaskPromise<void>::get_return_object() {
    return Task<void>(std::static_pointer_cast<TaskCore<void>>(this->core));
}

// Awaits a task with a token of the awaiter's own: on cancel the co_await throws
// OperationCanceled; the task itself goes on.
template <typename T>
detail::TaskWait<T> WaitFor(Task<T> task, CancellationToken token) {
    return {{}, task.Core(), std::move(token)};
}

// Fire and forget: lets the task run on without an awaiter. Cancellation is swallowed; any other
// failure is logged (Log::Exception).
template <typename T>
void Forget(Task<T> task) {
    detail::Forget(task.Core());
}

// Task frames alive now, running or suspended: a read-only figure for leak checks.
size_t LiveTaskCount();

}  // namespace engine
