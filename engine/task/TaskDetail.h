#pragma once
// Machinery behind Task and Routine that their templates need; game code does not use it.
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Wait.h"

namespace engine::detail {

// A suspended await, by slot in the scheduler. Generation-checked, so a wake-up that arrives
// after the awaiting frame is gone finds nothing.
struct WaitId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const WaitId&) const = default;
};

enum class Outcome : uint8_t { Pending, Done, Canceled };
enum class Timing : uint8_t { Early, Update };

// What every await of a coroutine consults: where it waits, whether it runs, whether it is doomed.
struct CoroutineState {
    Timing timing = Timing::Early;
    bool running = true;
    // The owner is gone (or the routine was stopped) while the coroutine ran: it ends at its next
    // suspension instead of waiting.
    bool doomed = false;
    void (*resume)(CoroutineState* state, std::coroutine_handle<> handle) = nullptr;
    // Takes a doomed coroutine that has just suspended without waiting.
    void (*park)(std::coroutine_handle<> handle) = nullptr;
};

class Waiter;

// Scheduler entry points (Scheduler.cpp).
WaitId AllocateWait(Waiter* waiter);
void ReleaseWait(WaitId id);
void Wake(WaitId id, Outcome outcome);
void AddTimeWait(Timing timing, WaitKind kind, double amount, WaitId id);
void AddPoll(Timing timing, WaitId id);
uint64_t RegisterCancel(const CancellationToken& token, WaitId id);  // 0 when already canceled
bool IsRoutineRunning(RoutineHandle routine);
bool IsSceneLoadDone(const SceneLoad* load);
class TaskCoreBase;
// A task's frame has ended: wakes its awaiters without nesting, so a chain of awaits of any
// depth costs no stack. self is the ended frame's address.
void FinishTask(std::shared_ptr<TaskCoreBase> core, void* self);
bool SceneLoadSucceeded(const SceneLoad* load);

// Base of every awaiter made for our coroutines. Lives in the awaiting frame while suspended; its
// destructor withdraws every registration, which is what lets a frame be destroyed mid-wait.
class Waiter {
public:
    Waiter(CoroutineState* state, CancellationToken token) : state_(state), token_(std::move(token)) {}
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    virtual ~Waiter();

    // Polled waits: true once done. May throw; the failure then reaches the awaiting code.
    virtual bool Poll() { return false; }

    void Fail(std::exception_ptr error) { error_ = std::move(error); }
    void SetOutcome(Outcome outcome) { outcome_ = outcome; }
    void ResumeNow() { state_->resume(state_, handle_); }
    std::coroutine_handle<> Handle() const { return handle_; }

protected:
    enum class Step { Wait, Parked, GoOn };
    // await_ready: doomed coroutines always suspend; a canceled token goes on (and throws).
    bool Ready(bool done);
    // await_suspend, common part. Wait: the derived awaiter registers id_ where it waits.
    Step BeginSuspend(std::coroutine_handle<> handle);
    static bool SuspendResult(Step step) { return step != Step::GoOn; }
    // await_resume, common part: throws OperationCanceled or the failure.
    void EndWait();

    CoroutineState* state_;
    CancellationToken token_;
    std::coroutine_handle<> handle_;
    WaitId id_;
    uint64_t tokenRegistration_ = 0;
    Outcome outcome_ = Outcome::Pending;
    std::exception_ptr error_;

private:
    void Withdraw();
};

class TimeWaiter final : public Waiter {
public:
    TimeWaiter(CoroutineState* state, TimeWait wait)
        : Waiter(state, std::move(wait.token)), kind_(wait.kind), amount_(wait.amount) {}
    bool await_ready() { return Ready(kind_ == WaitKind::Frames && amount_ < 0.5); }
    bool await_suspend(std::coroutine_handle<> handle);
    void await_resume() { EndWait(); }

private:
    WaitKind kind_;
    double amount_;
};

// Polled once per frame in the coroutine's queue.
class PollWaiter : public Waiter {
public:
    using Waiter::Waiter;
    bool await_suspend(std::coroutine_handle<> handle);
};

class PredicateWaiter final : public PollWaiter {
public:
    PredicateWaiter(CoroutineState* state, PredicateWait wait)
        : PollWaiter(state, std::move(wait.token)), predicate_(std::move(wait.predicate)), whileTrue_(wait.whileTrue) {}
    bool await_ready() { return Ready(state_->doomed ? false : Poll()); }
    void await_resume() { EndWait(); }
    bool Poll() override { return !predicate_ || predicate_() != whileTrue_; }

private:
    std::function<bool()> predicate_;
    bool whileTrue_;
};

class SceneLoadWaiter final : public PollWaiter {
public:
    SceneLoadWaiter(CoroutineState* state, SceneLoadWait wait)
        : PollWaiter(state, std::move(wait.token)), load_(std::move(wait.load)) {}
    bool await_ready() { return Ready(Poll()); }
    bool await_resume() {
        EndWait();
        return SceneLoadSucceeded(load_.get());
    }
    bool Poll() override { return IsSceneLoadDone(load_.get()); }

private:
    std::shared_ptr<SceneLoad> load_;
};

class RoutineWaiter final : public PollWaiter {
public:
    RoutineWaiter(CoroutineState* state, RoutineWait wait)
        : PollWaiter(state, std::move(wait.token)), routine_(wait.routine) {}
    bool await_ready() { return Ready(Poll()); }
    void await_resume() { EndWait(); }
    bool Poll() override { return !IsRoutineRunning(routine_); }

private:
    RoutineHandle routine_;
};

// Goes on at once unless the binding doomed the coroutine.
class BindWaiter final : public Waiter {
public:
    explicit BindWaiter(CoroutineState* state) : Waiter(state, {}) {}
    bool await_ready() { return Ready(true); }
    bool await_suspend(std::coroutine_handle<> handle) { return SuspendResult(BeginSuspend(handle)); }
    void await_resume() { EndWait(); }
};

// ---- Task results ---------------------------------------------------------------------------

class TaskCoreBase {
public:
    enum class Status : uint8_t { Running, Succeeded, Faulted, Canceled };

    TaskCoreBase() = default;
    TaskCoreBase(const TaskCoreBase&) = delete;
    TaskCoreBase& operator=(const TaskCoreBase&) = delete;
    // Logs a failure nobody observed, once.
    virtual ~TaskCoreBase();

    bool IsDone() const { return status != Status::Running; }
    // Sets the end state and wakes the awaiters; false (and nothing changes) when already ended.
    bool Settle(Status end, std::exception_ptr failure = {});
    void Notify();
    void RemoveWaiter(WaitId id);
    // Marks the result observed; throws the failure, or OperationCanceled when canceled.
    void Observe();

    Status status = Status::Running;
    bool observed = false;
    std::exception_ptr error;
    std::vector<WaitId> waiters;
};

template <typename T>
class TaskCore final : public TaskCoreBase {
public:
    std::optional<T> value;
};
template <>
class TaskCore<void> final : public TaskCoreBase {};

template <typename T>
T TakeResult(TaskCore<T>* core, bool move) {
    if (!core) {
        // An empty task reads as done.
        if constexpr (std::is_void_v<T>) return;
        else if constexpr (std::is_default_constructible_v<T>) return T{};
        else throw OperationCanceled();
    } else {
        core->Observe();
        if constexpr (!std::is_void_v<T>) {
            if (move) return std::move(*core->value);
            return *core->value;
        }
    }
}

// Awaits one task. In a Task it is woken by the task's end; in a Routine it is polled.
template <typename T>
class CoreWaiter final : public Waiter {
public:
    CoreWaiter(CoroutineState* state, std::shared_ptr<TaskCore<T>> core, bool move, CancellationToken token)
        : Waiter(state, std::move(token)), core_(std::move(core)), move_(move) {}
    ~CoreWaiter() override {
        if (core_ && !id_.IsNone()) core_->RemoveWaiter(id_);
    }
    bool await_ready() { return Ready(!core_ || core_->IsDone()); }
    bool await_suspend(std::coroutine_handle<> handle) {
        Step step = BeginSuspend(handle);
        if (step != Step::Wait) return SuspendResult(step);
        if (state_->timing == Timing::Update) AddPoll(Timing::Update, id_);
        else core_->waiters.push_back(id_);
        return true;
    }
    T await_resume() {
        EndWait();
        return TakeResult<T>(core_.get(), move_);
    }
    bool Poll() override { return core_->IsDone(); }

private:
    std::shared_ptr<TaskCore<T>> core_;
    bool move_;
};

// First of several tasks to end; gives its index. Used inside Task coroutines only.
class AnyWaiter final : public Waiter {
public:
    AnyWaiter(CoroutineState* state, std::vector<std::shared_ptr<TaskCoreBase>> cores)
        : Waiter(state, {}), cores_(std::move(cores)) {}
    ~AnyWaiter() override;
    bool await_ready() { return Ready(FirstDone() >= 0); }
    bool await_suspend(std::coroutine_handle<> handle);
    int await_resume() {
        EndWait();
        return FirstDone();
    }

private:
    int FirstDone() const;
    std::vector<std::shared_ptr<TaskCoreBase>> cores_;
};

// A task or a delay, whichever ends first; gives true when the delay did.
class TimeOutWaiter final : public Waiter {
public:
    TimeOutWaiter(CoroutineState* state, std::shared_ptr<TaskCoreBase> core, double seconds, CancellationToken token)
        : Waiter(state, std::move(token)), core_(std::move(core)), seconds_(seconds) {}
    ~TimeOutWaiter() override {
        if (core_ && !id_.IsNone()) core_->RemoveWaiter(id_);
    }
    bool await_ready() { return Ready(!core_ || core_->IsDone()); }
    bool await_suspend(std::coroutine_handle<> handle);
    bool await_resume();

private:
    std::shared_ptr<TaskCoreBase> core_;
    double seconds_;
};

struct AnyWait : WaitRequest {
    std::vector<std::shared_ptr<TaskCoreBase>> cores;
};
struct TimeOutWait : WaitRequest {
    std::shared_ptr<TaskCoreBase> core;
    double seconds;
    CancellationToken token;
};
template <typename T>
struct TaskWait : WaitRequest {
    std::shared_ptr<TaskCore<T>> core;
    CancellationToken token;
};

// ---- Promises ------------------------------------------------------------------------------

// Circular intrusive list link; a node is its own list when alone.
struct ListNode {
    ListNode* prev = this;
    ListNode* next = this;
    void* item = nullptr;  // what the node links; none for a list head
    ListNode() = default;
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    ~ListNode() { Unlink(); }
    bool Linked() const { return next != this; }
    void Unlink() {
        prev->next = next;
        next->prev = prev;
        prev = next = this;
    }
    void InsertBefore(ListNode& at) {
        Unlink();
        prev = at.prev;
        next = &at;
        at.prev->next = this;
        at.prev = this;
    }
};

class TaskPromiseBase : public CoroutineState {
public:
    TaskPromiseBase();
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // A frame destroyed before it ended (owner gone, reset) ends its task canceled.
    ~TaskPromiseBase();

    // Ties the task to the object or component; to one that is gone dooms it.
    void Bind(ObjectId object, ComponentId component);
    // Member coroutines and component parameters: bound when the component is already added.
    void BindMember(const Component& self) { BindOwner(self.Id()); }
    void BindOwner(ComponentId owner) {
        if (!owner.IsNone()) Bind({}, owner);
    }
    void Fail();

    std::shared_ptr<TaskCoreBase> core;
    std::coroutine_handle<> frame;
    ListNode allNode;   // every live task frame, for reset
    ListNode bindNode;  // the tasks of one owner
};

// Wraps an awaitable that is not ours, so a doomed task still ends at it. Such an awaiter must
// withdraw its resumption in its destructor: the frame may be destroyed while it waits.
template <typename A>
class Guarded {
public:
    Guarded(A&& inner, CoroutineState* state) : inner_(std::forward<A>(inner)), state_(state) {}
    bool await_ready() { return !state_->doomed && inner_.await_ready(); }
    auto await_suspend(std::coroutine_handle<> handle) {
        using R = decltype(inner_.await_suspend(handle));
        state_->running = false;
        if constexpr (std::is_void_v<R>) {
            if (state_->doomed) return state_->park(handle);
            inner_.await_suspend(handle);
        } else if constexpr (std::is_same_v<R, bool>) {
            if (state_->doomed) {
                state_->park(handle);
                return true;
            }
            bool suspended = inner_.await_suspend(handle);
            if (!suspended) state_->running = true;
            return suspended;
        } else {
            if (state_->doomed) {
                state_->park(handle);
                return std::coroutine_handle<>(std::noop_coroutine());
            }
            std::coroutine_handle<> next = inner_.await_suspend(handle);
            if (next == handle) state_->running = true;
            return next;
        }
    }
    decltype(auto) await_resume() {
        state_->running = true;
        return inner_.await_resume();
    }

private:
    A inner_;
    CoroutineState* state_;
};

template <typename A>
decltype(auto) AwaiterOf(A&& awaitable) {
    if constexpr (requires { std::forward<A>(awaitable).operator co_await(); })
        return std::forward<A>(awaitable).operator co_await();
    else
        return std::forward<A>(awaitable);
}

template <typename T>
struct IsTaskType : std::false_type {};

template <typename A>
concept ForeignAwaitable = !std::derived_from<std::remove_cvref_t<A>, WaitRequest> && !IsTaskType<std::remove_cvref_t<A>>::value
                           && !std::same_as<std::remove_cvref_t<A>, RoutineHandle>;

}  // namespace engine::detail
