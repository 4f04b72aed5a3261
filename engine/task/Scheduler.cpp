// The frame-loop side of tasks and routines: wait slots, the per-phase queues, teardown of
// frames whose owner is gone, and reset.
#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/task/SchedulerState.h"
#include "engine/task/Task.h"

namespace engine::detail {
namespace {

// Float frame deltas summed in double fall a hair short of the exact sum.
constexpr double kTimeEpsilon = 1e-5;
// After the other facilities of the phase (physics, drawing).
constexpr int kLateOrder = 1000;

// The standard heap functions keep the largest element in front, so the comparison is reversed to
// bring up the earliest. Equal times go by seq: of two timers due at 2.0 with seq 7 and 9, 7 wakes
// first.
bool TimerAfter(const TimerEntry& a, const TimerEntry& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
bool FrameAfter(const FrameEntry& a, const FrameEntry& b) { return a.frame != b.frame ? a.frame > b.frame : a.seq > b.seq; }

double UnscaledClock() { return Time::Mutable().unscaledTime; }

void Settle();

// Wakes the timers that are due, except those made in the current frame. A zero-second wait made
// in frame 10 is held during that frame's tick and wakes in frame 11.
void TickTimers(std::vector<TimerEntry>& heap, double clock, int64_t now, std::vector<TimerEntry>& held) {
    held.clear();
    while (!heap.empty() && heap.front().due <= clock + kTimeEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), TimerAfter);
        // Copied, as a woken coroutine may add timers and reallocate the heap.
        TimerEntry entry = heap.back();
        heap.pop_back();
        WaitSlot* slot = Slot(entry.id);
        // Canceled or withdrawn waits leave their entries behind; the generation check discards
        // them here.
        if (!slot) continue;
        if (slot->frame >= now) {
            // Put back after the loop; pushed at once, it would come to the front again and the
            // loop would not end.
            held.push_back(entry);
            continue;
        }
        WakeNow(entry.id, Outcome::Done);
    }
    for (auto& entry : held) {
        heap.push_back(entry);
        std::push_heap(heap.begin(), heap.end(), TimerAfter);
    }
    held.clear();
}

void TickPolls(WaitQueue& q, int64_t now) {
    // Polls added while this runs sit past n and wait for the next frame.
    size_t n = q.polls.size();
    // Polls that stay are packed to the front. With n = 4 and the first and third kept, keep ends
    // at 2 and entries 2 and 3 are erased, while polls added meanwhile move down behind them.
    size_t keep = 0;
    for (size_t i = 0; i < n; ++i) {
        WaitId id = q.polls[i];
        WaitSlot* slot = Slot(id);
        if (!slot) continue;
        if (slot->frame >= now) {
            q.polls[keep++] = id;
            continue;
        }
        Waiter* waiter = slot->waiter;
        bool done = false;
        std::exception_ptr failure;
        try {
            done = waiter->Poll();
        } catch (...) {
            // A throwing predicate ends its own wait and is handed to the waiter, so the remaining
            // polls still get their turn.
            failure = std::current_exception();
            done = true;
        }
        // The predicate may have ended this very wait.
        if (!Slot(id)) continue;
        if (!done) {
            q.polls[keep++] = id;
            continue;
        }
        if (failure) waiter->Fail(failure);
        WakeNow(id, Outcome::Done);
    }
    q.polls.erase(q.polls.begin() + static_cast<std::ptrdiff_t>(keep), q.polls.begin() + static_cast<std::ptrdiff_t>(n));
}

void TickQueue(WaitQueue& q) {
    // A nested call must not touch the lists that the outer call is walking.
    if (q.ticking) return;
    q.ticking = true;
    int64_t now = Time::FrameCount();

    q.processing.clear();
    // Waits added by the coroutines woken below land in the emptied list and stay there for a
    // later tick.
    std::swap(q.processing, q.nextFrame);
    for (size_t i = 0; i < q.processing.size(); ++i) {
        WaitId id = q.processing[i];
        WaitSlot* slot = Slot(id);
        if (!slot) continue;
        // A wait made earlier in this same frame goes back, as it has not yet seen a new frame.
        if (slot->frame >= now) q.nextFrame.push_back(id);
        else WakeNow(id, Outcome::Done);
    }
    q.processing.clear();

    // No check of the slot's frame is needed: AddTimeWait puts these at least two frames ahead.
    while (!q.frames.empty() && q.frames.front().frame <= now) {
        std::pop_heap(q.frames.begin(), q.frames.end(), FrameAfter);
        WaitId id = q.frames.back().id;
        q.frames.pop_back();
        WakeNow(id, Outcome::Done);
    }

    TickTimers(q.scaled, Time::SinceStartAsDouble(), now, q.held);
    TickTimers(q.unscaled, UnscaledClock(), now, q.held);
    TickPolls(q, now);
    q.ticking = false;
}

// Wakes everything queued for this point without comparing frames; WakeNow ignores ids that are no
// longer valid.
void TickBucket(std::vector<WaitId>& bucket, std::vector<WaitId>& processing) {
    // Waits made while this runs go to the next pass.
    processing.clear();
    std::swap(processing, bucket);
    for (size_t i = 0; i < processing.size(); ++i) WakeNow(processing[i], Outcome::Done);
    processing.clear();
}

// Delivers the wakes that teardown held back and destroys parked frames, repeating until neither
// is left. A nested call returns at once, and the running loop picks up whatever was added. During
// teardown it does nothing, since resuming code is not allowed then.
void Settle() {
    auto& s = S();
    if (s.settling || s.teardown > 0) return;
    s.settling = true;
    for (;;) {
        if (s.readyHead < s.ready.size()) {
            // Read by position because a resumed coroutine may append to the list.
            WaitId id = s.ready[s.readyHead++];
            if (WaitSlot* slot = Slot(id)) WakeNow(id, slot->pending);
            continue;
        }
        if (!s.graveyard.empty()) {
            auto doomed = std::move(s.graveyard);
            s.graveyard.clear();
            // Wakes caused by these destructors are queued, and the next turn of the loop delivers
            // them. The counter is changed directly because this loop already does the settling.
            ++s.teardown;
            for (auto frame : doomed) frame.destroy();
            --s.teardown;
            continue;
        }
        break;
    }
    s.ready.clear();
    s.readyHead = 0;
    s.settling = false;
}

// Ends every task bound to one owner: destroyed now, or at its next suspension when it runs.
void EndTasks(ListNode& head) {
    // Starts from the head each time, since destroying one frame may unlink or destroy others.
    // Unlinking first guarantees progress even for a task that is running and can just be marked.
    while (head.Linked()) {
        auto* promise = static_cast<TaskPromiseBase*>(head.next->item);
        promise->bindNode.Unlink();
        promise->doomed = true;
        if (!promise->running) promise->frame.destroy();
    }
}

void KillRoutines(const std::vector<RoutineHandle>& list) {
    for (auto routine : list) KillRoutine(routine);
}

// Ends the routines hosted on the component, then the routines and tasks bound to it, and fires
// its lifetime token last. The teardown bracket delays all resumed waits until that is done, so no
// awaiter runs while the owner is half taken apart.
void OnComponentDestroyed(ComponentId id) {
    auto& s = S();
    bool anyRoutines = s.liveRoutines > 0;
    if (!anyRoutines && s.components.empty()) return;
    BeginTeardown();
    if (anyRoutines) {
        if (Component* c = ComponentPtr(id)) {
            auto it = s.objects.find(c->object().Id());
            if (it != s.objects.end()) {
                std::vector<RoutineHandle> hosted;
                for (auto routine : it->second.routines)
                    if (s.routines[routine.index].host == id) hosted.push_back(routine);
                KillRoutines(hosted);
            }
        }
    }
    std::shared_ptr<CancelState> token;
    auto it = s.components.find(id);
    if (it != s.components.end()) {
        Lifetime& life = it->second;
        // Moved out so that Detach, called as each routine ends, finds an empty list instead of
        // changing the one being walked.
        auto bound = std::move(life.routines);
        life.routines.clear();
        KillRoutines(bound);
        EndTasks(life.tasks);
        token = std::move(life.token);
        // Erased before the token fires, so its callbacks do not meet the old lifetime entry.
        s.components.erase(id);
    }
    if (token) token->Cancel();
    EndTeardown();
}

void OnObjectDestroyed(ObjectId id) {
    auto& s = S();
    if (s.objects.empty()) return;
    auto it = s.objects.find(id);
    if (it == s.objects.end()) return;
    BeginTeardown();
    Lifetime& life = it->second;
    // Covers routines of every component on the object, as Start lists them under the host object.
    auto hosted = std::move(life.routines);
    life.routines.clear();
    KillRoutines(hosted);
    EndTasks(life.tasks);
    auto token = std::move(life.token);
    s.objects.erase(id);
    if (token) token->Cancel();
    EndTeardown();
}

// Ends just the routines; bound tasks and the lifetime token carry on while the object is
// inactive.
void OnObjectDeactivated(ObjectId id) {
    auto& s = S();
    if (s.liveRoutines == 0) return;
    auto it = s.objects.find(id);
    if (it == s.objects.end() || it->second.routines.empty()) return;
    // A copy, not a move: the object lives on, and a routine that is running now must stay listed
    // until EndRoutine detaches it.
    auto hosted = it->second.routines;
    BeginTeardown();
    KillRoutines(hosted);
    EndTeardown();
}

// Brings the scheduler back to an empty state: routines, tasks, lifetime tokens, then queues and
// slots. Teardown is raised by hand and lowered without settling, so wakes caused on the way are
// discarded with the ready list instead of resuming anything.
void OnReset() {
    auto& s = S();
    ++s.teardown;
    // Parked frames are still in allTasks and are destroyed by the loop below; leaving them here
    // too would destroy them twice.
    s.graveyard.clear();
    ResetRoutines();
    // A frame that is running cannot be destroyed; it ends at its next suspension.
    for (bool progress = true; progress;) {
        progress = false;
        // Restarts from the head after each destroyed frame, because its destructors may have
        // removed the neighbouring nodes. The outer loop ends after a pass that meets nothing but
        // running tasks.
        for (ListNode* n = s.allTasks.next; n != &s.allTasks; n = n->next) {
            auto* promise = static_cast<TaskPromiseBase*>(n->item);
            promise->bindNode.Unlink();
            promise->doomed = true;
            if (promise->running) continue;
            promise->frame.destroy();
            progress = true;
            break;
        }
    }
    // Gathered before the maps are cleared, since a token's callbacks may reach into those maps.
    std::vector<std::shared_ptr<CancelState>> tokens;
    for (auto& [id, life] : s.components)
        if (life.token) tokens.push_back(std::move(life.token));
    for (auto& [id, life] : s.objects)
        if (life.token) tokens.push_back(std::move(life.token));
    s.components.clear();
    s.objects.clear();
    for (auto& token : tokens) token->Cancel();

    for (WaitQueue* q : {&s.early, &s.update}) {
        q->nextFrame.clear();
        q->processing.clear();
        q->frames.clear();
        q->scaled.clear();
        q->unscaled.clear();
        q->held.clear();
        q->polls.clear();
    }
    s.endOfFrame.clear();
    s.fixedStep.clear();
    // Raises the generation of each slot still in use, so ids held by surviving frames or tokens
    // no longer match.
    for (uint32_t i = 0; i < s.slots.size(); ++i)
        if (s.slots[i].live) ReleaseWait({i, s.slots[i].generation});
    s.ready.clear();
    s.readyHead = 0;
    s.wakeStack.clear();
    --s.teardown;
    // With frame count and unscaled clock both 0, WaitFrame then gives -1, so a wait made before
    // the first frame can already wake in frame 0.
    s.lastEndedFrame = -1;
    s.lastEndedUnscaled = 0;
}

// Tasks wait with Timing::Early and resume here; routines use Timing::Update and resume in
// OnUpdate. The first Settle clears what gathered since the last phase, the second what this tick
// produced.
void OnEarlyUpdate() {
    Settle();
    TickQueue(S().early);
    Settle();
}

void OnUpdate() {
    Settle();
    TickQueue(S().update);
    Settle();
}

void OnEndOfFrame() {
    auto& s = S();
    Settle();
    TickBucket(s.endOfFrame, s.endOfFrameProcessing);
    Settle();
    // Recorded for WaitFrame, which uses the pair to recognise code running between two frames.
    s.lastEndedFrame = Time::FrameCount();
    s.lastEndedUnscaled = UnscaledClock();
}

void OnFixedStep() {
    auto& s = S();
    Settle();
    TickBucket(s.fixedStep, s.fixedStepProcessing);
    Settle();
}

void Install() {
    Engine::AddHook(Phase::FixedStep, [] { OnFixedStep(); }, kLateOrder);
    Engine::AddHook(Phase::EarlyUpdate, [] { OnEarlyUpdate(); });
    Engine::AddHook(Phase::Update, [] { OnUpdate(); });
    Engine::AddHook(Phase::EndOfFrame, [] { OnEndOfFrame(); }, kLateOrder);
    Engine::AddResetHook([] { OnReset(); });
    World::ComponentDestroyed().Add([](ComponentId id) { OnComponentDestroyed(id); });
    World::ObjectDestroyed().Add([](ObjectId id) { OnObjectDestroyed(id); });
    World::ObjectDeactivated().Add([](ObjectId id) { OnObjectDeactivated(id); });
}

// The frame is still inside its await_suspend, so its destruction is left to Settle.
void ParkTask(std::coroutine_handle<> frame) { S().graveyard.push_back(frame); }
void ResumeTask(CoroutineState*, std::coroutine_handle<> frame) { frame.resume(); }

std::string Describe(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown failure";
}

// Installed before main, so the frame bookkeeping sees every frame, not just those after the
// first task. Libraries are linked whole, so this always runs.
const bool kInstalledAtStart = (S(), true);

}  // namespace

SchedulerState& S() {
    // Never destroyed: frames may still be alive at exit, and are reachable from here.
    static SchedulerState* state = new SchedulerState();
    // Runs once, after state is set. Install must not call S() directly, since re-entering the
    // initialisation of a static is undefined; its hooks call it later.
    static const bool installed = (Install(), true);
    (void)installed;
    return *state;
}

// Gives null once the wait was woken or withdrawn, even if the slot has been reused. Queues can
// therefore keep old ids and check them when their turn comes.
WaitSlot* Slot(WaitId id) {
    auto& s = S();
    if (id.index >= s.slots.size()) return nullptr;
    WaitSlot& slot = s.slots[id.index];
    return slot.live && slot.generation == id.generation ? &slot : nullptr;
}

// Gives the frame a new wait belongs to. If frame 9 has ended and the count already says 10 while
// the unscaled clock has not moved, the result is 9, so a next-frame wait wakes in frame 10 and
// not in 11.
int64_t WaitFrame() {
    auto& s = S();
    int64_t frame = Time::FrameCount();
    if (frame == s.lastEndedFrame + 1 && UnscaledClock() == s.lastEndedUnscaled) return s.lastEndedFrame;
    return frame;
}

WaitId AllocateWait(Waiter* waiter) {
    auto& s = S();
    uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    WaitSlot& slot = s.slots[index];
    slot.live = true;
    slot.queued = false;
    slot.pending = Outcome::Pending;
    slot.frame = WaitFrame();
    slot.waiter = waiter;
    // The generation was raised when the slot was last released, so earlier ids for this index do
    // not match.
    return {index, slot.generation};
}

// Harmless to repeat: a second release of the same id finds no matching slot.
void ReleaseWait(WaitId id) {
    WaitSlot* slot = Slot(id);
    if (!slot) return;
    slot->live = false;
    slot->waiter = nullptr;
    if (++slot->generation == 0) slot->generation = 1;
    S().freeSlots.push_back(id.index);
}

// Resumes the coroutine behind a wait, or queues the wake while teardown is in progress. A wait is
// woken at most once, so timers, tasks and tokens may all hold the same id, and the first to
// arrive decides the outcome.
void WakeNow(WaitId id, Outcome outcome) {
    auto& s = S();
    WaitSlot* slot = Slot(id);
    if (!slot) return;
    if (s.teardown > 0) {
        // The first queued outcome stays: a Canceled followed by a Done is still delivered as
        // Canceled.
        if (!slot->queued) {
            slot->queued = true;
            slot->pending = outcome;
            s.ready.push_back(id);
        }
        return;
    }
    // Another source can get here before Settle has delivered the queued wake; the earlier outcome
    // still applies.
    if (slot->queued) outcome = slot->pending;
    Waiter* waiter = slot->waiter;
    // Released before resuming, because the coroutine may start its next wait inside ResumeNow.
    // The waiter may be destroyed in there as well, so nothing touches it afterwards.
    ReleaseWait(id);
    waiter->SetOutcome(outcome);
    waiter->ResumeNow();
}

void Wake(WaitId id, Outcome outcome) { WakeNow(id, outcome); }

void BeginTeardown() { ++S().teardown; }

void EndTeardown() {
    auto& s = S();
    // Brackets nest, and just the outermost one delivers the queued wakes.
    if (--s.teardown == 0) Settle();
}

void AddTimeWait(Timing timing, WaitKind kind, double amount, WaitId id) {
    auto& s = S();
    WaitQueue& q = timing == Timing::Early ? s.early : s.update;
    switch (kind) {
        case WaitKind::Frames:
            // Counts below 1.5, including zero and negative ones, mean the next frame and need no
            // heap.
            if (amount < 1.5) {
                q.nextFrame.push_back(id);
            } else {
                // Rounds to the nearest whole frame: 2.4 waits two frames and 2.6 three. From
                // frame 10, a count of 2 is due in frame 12.
                q.frames.push_back({WaitFrame() + static_cast<int64_t>(amount + 0.5), s.seq++, id});
                std::push_heap(q.frames.begin(), q.frames.end(), FrameAfter);
            }
            break;
        case WaitKind::Scaled:
            q.scaled.push_back({Time::SinceStartAsDouble() + amount, s.seq++, id});
            std::push_heap(q.scaled.begin(), q.scaled.end(), TimerAfter);
            break;
        case WaitKind::Unscaled:
            q.unscaled.push_back({UnscaledClock() + amount, s.seq++, id});
            std::push_heap(q.unscaled.begin(), q.unscaled.end(), TimerAfter);
            break;
        // End-of-frame and fixed-step waits have one list each, so timing and amount play no part.
        case WaitKind::EndOfFrame: s.endOfFrame.push_back(id); break;
        case WaitKind::FixedStep: s.fixedStep.push_back(id); break;
    }
}

void AddPoll(Timing timing, WaitId id) {
    auto& s = S();
    (timing == Timing::Early ? s.early : s.update).polls.push_back(id);
}

uint64_t RegisterCancel(const CancellationToken& token, WaitId id) {
    const auto& state = token.State();
    if (!state) return 0;
    // Captures the id rather than the waiter, so a callback that comes after the wait has ended
    // finds no slot and does nothing.
    return state->Add([id] { Wake(id, Outcome::Canceled); });
}

// A null load counts as done, so nobody waits for it, but not as succeeded.
bool IsSceneLoadDone(const SceneLoad* load) { return !load || load->isDone; }
bool SceneLoadSucceeded(const SceneLoad* load) { return load && load->isDone && !load->failed; }

// ---- Waiters ---------------------------------------------------------------------------------

Waiter::~Waiter() { Withdraw(); }

// Runs when the waiter is destroyed, often with its frame in mid-wait. Releasing the slot makes
// queue entries and pending wakes for it void; after a normal wake the id is already outdated and
// the release does nothing.
void Waiter::Withdraw() {
    if (!id_.IsNone()) ReleaseWait(id_);
    if (tokenRegistration_) {
        token_.Unregister(tokenRegistration_);
        tokenRegistration_ = 0;
    }
}

bool Waiter::Ready(bool done) {
    // A doomed coroutine must not go on, so it reports not ready even when done; BeginSuspend then
    // parks it.
    if (state_->doomed) return false;
    // Cancellation wins over a result that is already there.
    if (token_.IsCancellationRequested()) {
        outcome_ = Outcome::Canceled;
        return true;
    }
    return done;
}

// Prepares a suspension and tells the caller what comes next: Parked stays suspended for good,
// GoOn continues without waiting, and Wait means id_ is valid and must be put in a queue.
Waiter::Step Waiter::BeginSuspend(std::coroutine_handle<> handle) {
    handle_ = handle;
    // Cleared first: a suspended frame may be destroyed by its owner, while a running one can just
    // be marked.
    state_->running = false;
    if (state_->doomed) {
        state_->park(handle);
        return Step::Parked;
    }
    if (token_.IsCancellationRequested()) {
        state_->running = true;
        outcome_ = Outcome::Canceled;
        return Step::GoOn;
    }
    id_ = AllocateWait(this);
    // Comes after the allocation, as the callback needs the id.
    if (token_.CanBeCanceled()) tokenRegistration_ = RegisterCancel(token_, id_);
    return Step::Wait;
}

// Called on resumption to mark the coroutine as running and turn the outcome into an exception
// where needed. Cancellation is checked before a stored error.
void Waiter::EndWait() {
    state_->running = true;
    if (tokenRegistration_) {
        // Keeps a long-lived token from gathering callbacks of finished waits.
        token_.Unregister(tokenRegistration_);
        tokenRegistration_ = 0;
    }
    if (outcome_ == Outcome::Canceled) throw OperationCanceled();
    if (error_) std::rethrow_exception(error_);
}

bool TimeWaiter::await_suspend(std::coroutine_handle<> handle) {
    Step step = BeginSuspend(handle);
    if (step != Step::Wait) return SuspendResult(step);
    AddTimeWait(state_->timing, kind_, amount_, id_);
    return true;
}

bool PollWaiter::await_suspend(std::coroutine_handle<> handle) {
    Step step = BeginSuspend(handle);
    if (step != Step::Wait) return SuspendResult(step);
    AddPoll(state_->timing, id_);
    return true;
}

// After one core wakes the wait, the others still list its id; it is removed so that long-running
// tasks do not pile up dead entries.
AnyWaiter::~AnyWaiter() {
    if (id_.IsNone()) return;
    for (auto& core : cores_)
        if (core) core->RemoveWaiter(id_);
}

// A null core counts as done, and the lowest index wins when several have ended.
int AnyWaiter::FirstDone() const {
    for (size_t i = 0; i < cores_.size(); ++i)
        if (!cores_[i] || cores_[i]->IsDone()) return static_cast<int>(i);
    return -1;
}

bool AnyWaiter::await_suspend(std::coroutine_handle<> handle) {
    Step step = BeginSuspend(handle);
    if (step != Step::Wait) return SuspendResult(step);
    for (auto& core : cores_) core->waiters.push_back(id_);
    return true;
}

bool TimeOutWaiter::await_suspend(std::coroutine_handle<> handle) {
    Step step = BeginSuspend(handle);
    if (step != Step::Wait) return SuspendResult(step);
    // The task and the timer share one id. Whichever fires first releases the slot, and the other
    // then finds nothing to wake.
    core_->waiters.push_back(id_);
    AddTimeWait(state_->timing, WaitKind::Scaled, seconds_, id_);
    return true;
}

bool TimeOutWaiter::await_resume() {
    EndWait();
    // Looks at the task, not at who woke the wait, so a task that has ended by the time this
    // resumes counts as in time even if the timer fired.
    if (!core_ || core_->IsDone()) {
        if (core_) core_->Observe();
        return false;
    }
    return true;
}

// ---- Task cores and promises -------------------------------------------------------------

TaskCoreBase::~TaskCoreBase() {
    // Reports a failure nobody awaited, as the last owner lets go of the core.
    if (status == Status::Faulted && !observed) Log::Exception("Unobserved task failure: " + Describe(error));
}

// The first end wins and later calls return false. Status and error are set before Notify because
// awaiters read them as soon as they resume.
bool TaskCoreBase::Settle(Status end, std::exception_ptr failure) {
    if (IsDone() || end == Status::Running) return false;
    status = end;
    error = std::move(failure);
    Notify();
    return true;
}

void TaskCoreBase::Notify() {
    if (waiters.empty()) return;
    // Nothing of this core is touched once waking starts: an awaiter may drop the last copy.
    auto list = std::move(waiters);
    waiters.clear();
    for (auto id : list) Wake(id, Outcome::Done);
}

void TaskCoreBase::RemoveWaiter(WaitId id) { std::erase(waiters, id); }

// The awaiters of ended tasks wait on one stack, woken last in first, so they resume in the
// order nested wake-ups would give. A frame the loop resumed that ends at once leaves its
// awaiters to that loop instead of starting another inside it.
void FinishTask(std::shared_ptr<TaskCoreBase> core, void* self) {
    auto& s = S();
    if (core->waiters.empty()) return;
    auto list = std::move(core->waiters);
    core->waiters.clear();
    core.reset();
    size_t base = s.wakeStack.size();
    // Reversed so the first waiter is popped first: waiters A, B are pushed as B, A. If A's task
    // then ends, its own awaiters land above B and run before it.
    s.wakeStack.insert(s.wakeStack.end(), list.rbegin(), list.rend());
    // The loop that resumed this frame is still active further up and will take the new entries,
    // which keeps long chains of finished tasks from deepening the call stack.
    if (self && self == s.resumingFrame) return;
    void* outer = s.resumingFrame;
    // Drains no further than base, leaving older entries to the loop that owns them.
    while (s.wakeStack.size() > base) {
        WaitId id = s.wakeStack.back();
        s.wakeStack.pop_back();
        WaitSlot* slot = Slot(id);
        if (!slot) continue;
        s.resumingFrame = slot->waiter->Handle().address();
        WakeNow(id, Outcome::Done);
        // The frame may be gone now and its address reused, so it must not match a later one.
        s.resumingFrame = nullptr;
    }
    s.resumingFrame = outer;
}

void TaskCoreBase::Observe() {
    // Set before throwing, so the destructor does not log a failure that was delivered.
    observed = true;
    if (status == Status::Faulted) std::rethrow_exception(error);
    if (status == Status::Canceled) throw OperationCanceled();
}

TaskPromiseBase::TaskPromiseBase() {
    auto& s = S();
    timing = Timing::Early;
    resume = ResumeTask;
    park = ParkTask;
    allNode.item = this;
    bindNode.item = this;
    // Links each task into the list that OnReset and LiveTaskCount walk.
    allNode.InsertBefore(s.allTasks);
}

TaskPromiseBase::~TaskPromiseBase() {
    allNode.Unlink();
    bindNode.Unlink();
    // Reached with an unfinished core when the frame was destroyed early. Its awaiters are then
    // woken and see a cancellation instead of waiting forever.
    if (core && !core->IsDone()) {
        core->status = TaskCoreBase::Status::Canceled;
        core->Notify();
    }
}

// Ties the task to one owner, replacing any earlier one; a component takes precedence over an
// object. If the owner is dead or none, the task is doomed and parks at its next suspension.
void TaskPromiseBase::Bind(ObjectId object, ComponentId component) {
    auto& s = S();
    bindNode.Unlink();
    if (!component.IsNone()) {
        if (IsComponentAlive(component)) bindNode.InsertBefore(s.components[component].tasks);
        else doomed = true;
        return;
    }
    if (!object.IsNone() && Object(object).IsAlive()) bindNode.InsertBefore(s.objects[object].tasks);
    else doomed = true;
}

void TaskPromiseBase::Fail() {
    try {
        // Rethrows the exception being handled, so Fail must be called from inside a catch block.
        // It records the end without waking anyone.
        throw;
    } catch (const OperationCanceled&) {
        core->status = TaskCoreBase::Status::Canceled;
    } catch (...) {
        core->error = std::current_exception();
        core->status = TaskCoreBase::Status::Faulted;
    }
}

namespace {

void Report(TaskCoreBase& core) {
    // Stops the core's destructor from logging the same failure again. A cancellation ends
    // silently.
    core.observed = true;
    if (core.status == TaskCoreBase::Status::Faulted) Log::Exception("Task failed: " + Describe(core.error));
}

// The frame keeps its own reference to the core, so the outcome can be reported after the callers
// have dropped the task.
Task<> ForgetRunner(std::shared_ptr<TaskCoreBase> core) {
    AnyWait one;  // a named local: g++ 12 mishandles brace-initialised co_await operands
    one.cores.push_back(core);
    co_await std::move(one);
    Report(*core);
}

}  // namespace

void Forget(std::shared_ptr<TaskCoreBase> core) {
    if (!core) return;
    if (core->IsDone()) {
        Report(*core);
        return;
    }
    (void)ForgetRunner(std::move(core));
}

}  // namespace engine::detail

namespace engine {

detail::BindWait BindTo(Object object) { return {{}, object.Id(), {}}; }
detail::BindWait BindTo(const Component* component) {
    // Leaves both ids none, which Bind treats like a dead owner.
    if (!component) return {{}, {}, {}};
    return {{}, {}, component->Id()};
}

CancellationToken LifetimeToken(Object object) {
    auto& s = detail::S();
    if (!object.IsAlive()) {
        // The token shares the canceled state, which therefore outlives this local source.
        CancellationTokenSource gone;
        gone.Cancel();
        return gone.Token();
    }
    auto& life = s.objects[object.Id()];
    // Created on first request and then shared, so tokens of the same object compare equal.
    // OnObjectDestroyed cancels it.
    if (!life.token) life.token = std::make_shared<detail::CancelState>();
    return CancellationToken(life.token);
}

CancellationToken LifetimeToken(const Component* component) {
    auto& s = detail::S();
    if (!component || !detail::IsComponentAlive(component->Id())) {
        CancellationTokenSource gone;
        gone.Cancel();
        return gone.Token();
    }
    // Kept apart from the object's entry, so it fires when this component is destroyed even if the
    // object stays.
    auto& life = s.components[component->Id()];
    if (!life.token) life.token = std::make_shared<detail::CancelState>();
    return CancellationToken(life.token);
}

// Counts by walking the list, so the cost grows with the number of tasks. Parked frames are
// included until Settle destroys them.
size_t LiveTaskCount() {
    auto& s = detail::S();
    size_t count = 0;
    for (detail::ListNode* n = s.allTasks.next; n != &s.allTasks; n = n->next) ++count;
    return count;
}

}  // namespace engine
