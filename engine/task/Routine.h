#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/task/RoutineHandle.h"
#include "engine/task/Task.h"
#include "engine/task/TaskDetail.h"
#include "engine/task/Wait.h"

namespace engine {

namespace detail {

class RoutinePromiseBase : public CoroutineState {
public:
    RoutinePromiseBase();
    uint32_t record = 0;
    ComponentId bound;  // the component whose member coroutine this is
    std::exception_ptr error;
};

template <typename A>
using AwaitResult = decltype(AwaiterOf(std::declval<A>()).await_resume());

// A foreign awaitable inside a routine runs in a task, which the routine then polls.
template <typename A>
Task<AwaitResult<A>> AdaptToTask(A awaitable) {
    co_return co_await std::forward<A>(awaitable);
}

}  // namespace detail

// A step routine: a coroutine hosted on a component and stepped by the frame loop. Waits are
// the co_awaits of Wait.h; a routine resumes after the components' updates (Phase::Update),
// at the end of the frame, or after a physics step. A routine also waits for a Task
// (co_await task) or for another routine (co_await handle), both tested once per frame.
//
// A routine dies when its host object stops being active in the hierarchy, when its host
// component or object is destroyed, or when the component whose member it is is destroyed:
// its frame is destroyed without running any more of it (a routine that is running just then
// ends at its next co_await). An exception that leaves a routine is logged and ends it.
class [[nodiscard]] Routine {
public:
    struct promise_type : detail::RoutinePromiseBase {
        promise_type() = default;
        template <detail::ComponentArgument First, typename... Rest>
        explicit promise_type(First& first, Rest&...) {
            bound = detail::ComponentIdOf(first);
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Start runs the first step.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        auto await_transform(detail::TimeWait wait) { return detail::TimeWaiter(this, std::move(wait)); }
        auto await_transform(detail::PredicateWait wait) { return detail::PredicateWaiter(this, std::move(wait)); }
        auto await_transform(detail::SceneLoadWait wait) { return detail::SceneLoadWaiter(this, std::move(wait)); }
        auto await_transform(detail::RoutineWait wait) { return detail::RoutineWaiter(this, std::move(wait)); }
        auto await_transform(RoutineHandle routine) {
            return detail::RoutineWaiter(this, detail::RoutineWait{{}, routine, {}});
        }
        template <typename U>
        auto await_transform(detail::TaskWait<U> wait) {
            return detail::CoreWaiter<U>(this, std::move(wait.core), true, std::move(wait.token));
        }
        template <typename U>
        auto await_transform(Task<U>&& task) {
            return detail::CoreWaiter<U>(this, task.Core(), true, {});
        }
        template <typename U>
        auto await_transform(const Task<U>& task) {
            return detail::CoreWaiter<U>(this, task.Core(), false, {});
        }
        template <detail::ForeignAwaitable A>
        auto await_transform(A&& awaitable) {
            // An lvalue is awaited where it is, as co_await does; a temporary moves into the task.
            using Stored = std::conditional_t<std::is_lvalue_reference_v<A>, A, std::remove_cvref_t<A>>;
            using Result = detail::AwaitResult<Stored>;
            auto task = detail::AdaptToTask<Stored>(std::forward<A>(awaitable));
            return detail::CoreWaiter<Result>(this, task.Core(), true, {});
        }
    };

    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (frame_) frame_.destroy();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is dropped unrun.
    ~Routine() {
        if (frame_) frame_.destroy();
    }

    std::coroutine_handle<promise_type> Release() { return std::exchange(frame_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
    std::coroutine_handle<promise_type> frame_;
};

class Routines {
public:
    // Runs the first step at once, inside this call. Refused (logged, none returned) when the
    // host is gone or its object is not active in the hierarchy.
    static RoutineHandle Start(Component* host, Routine routine);
    // A routine may stop itself; it then ends at its next co_await.
    static void Stop(RoutineHandle routine);
    static void StopAll(const Component* host);
    // False once it has finished, been stopped or died.
    static bool IsRunning(RoutineHandle routine);
    static size_t Count();
};

}  // namespace engine
