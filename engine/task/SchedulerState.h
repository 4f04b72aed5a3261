#pragma once
// Private to engine/task: the one scheduler behind tasks and routines.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/task/CancelState.h"
#include "engine/task/TaskDetail.h"

namespace engine::detail {

class RoutinePromiseBase;

struct WaitSlot {
    uint32_t generation = 1;
    bool live = false;
    bool queued = false;  // woken during a teardown; resumed when it ends
    Outcome pending = Outcome::Pending;
    int64_t frame = 0;    // the frame the wait was made in
    Waiter* waiter = nullptr;
};

struct TimerEntry {
    double due;
    uint64_t seq;
    WaitId id;
};
struct FrameEntry {
    int64_t frame;
    uint64_t seq;
    WaitId id;
};

// The waits of one resumption point (tasks: EarlyUpdate; routines: Update).
struct WaitQueue {
    std::vector<WaitId> nextFrame;
    std::vector<WaitId> processing;
    std::vector<FrameEntry> frames;    // min-heap on frame
    std::vector<TimerEntry> scaled;    // min-heap on due
    std::vector<TimerEntry> unscaled;  // min-heap on due
    std::vector<TimerEntry> held;
    std::vector<WaitId> polls;
    bool ticking = false;
};

// Everything that ends with one owner. Nodes of an unordered_map never move, so the list head
// stays put.
struct Lifetime {
    ListNode tasks;
    // Objects: the routines hosted on them; components: those bound to them but hosted elsewhere.
    std::vector<RoutineHandle> routines;
    std::shared_ptr<CancelState> token;
};

struct RoutineRecord {
    uint32_t generation = 1;
    bool live = false;
    bool running = false;  // inside a step: ending waits until the step returns
    bool stop = false;
    std::coroutine_handle<> frame;
    RoutinePromiseBase* promise = nullptr;
    ComponentId host;
    ObjectId hostObject;
    ComponentId bound;  // the component whose member the routine is, when not the host
};

struct SchedulerState {
    std::vector<WaitSlot> slots;
    std::vector<uint32_t> freeSlots;
    uint64_t seq = 0;

    WaitQueue early;
    WaitQueue update;
    std::vector<WaitId> endOfFrame, endOfFrameProcessing;
    std::vector<WaitId> fixedStep, fixedStepProcessing;

    // Wake-ups made while frames were being torn down run once the teardown is over.
    int teardown = 0;
    bool settling = false;
    std::vector<WaitId> ready;
    size_t readyHead = 0;
    std::vector<std::coroutine_handle<>> graveyard;
    // Awaiters of ended tasks still to wake, and the frame the wake loop is resuming.
    std::vector<WaitId> wakeStack;
    void* resumingFrame = nullptr;

    ListNode allTasks;
    std::unordered_map<ComponentId, Lifetime> components;
    std::unordered_map<ObjectId, Lifetime> objects;

    std::vector<RoutineRecord> routines;
    std::vector<uint32_t> freeRoutines;
    size_t liveRoutines = 0;

    int64_t lastEndedFrame = -1;
    double lastEndedUnscaled = 0;
};

SchedulerState& S();

WaitSlot* Slot(WaitId id);
// Resumes (or, during a teardown, queues) the awaiter of a slot.
void WakeNow(WaitId id, Outcome outcome);
// The frame a wait made now belongs to.
int64_t WaitFrame();

// Frames are destroyed only inside a teardown: wake-ups wait until the outermost one ends.
void BeginTeardown();
void EndTeardown();

// Routines (Routine.cpp), used by the owner notifications.
void KillRoutine(RoutineHandle routine);
void ResetRoutines();

}  // namespace engine::detail
