/*
 * Checks how long each kind of wait lasts and where in the frame the waiting code resumes. Tasks
 * run at once to their first unfinished wait, then go on as frames are stepped, and their effects
 * are read from a flag, a log or the task's result. Time waits, conditions, other tasks and a
 * hand-written awaitable are covered. The awaitable is used from both a task and a routine to show
 * that they resume at different moments.
 */
#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TaskTestSupport.h"
#include "engine/task/Routine.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"

using namespace engine;
using engine::testing::EngineTest;
using engine::testing::PhaseProbe;

namespace {

class WaitTest : public EngineTest {};

struct TimingCase {
    const char* name;
    // A function, so that the wait is created after the warm-up frames and the time scale are in
    // place.
    std::function<detail::TimeWait()> wait;
    float timeScale;
    int frames;  // frames stepped until the task resumes
};

Task<> AwaitThenMark(detail::TimeWait wait, bool* resumed) {
    co_await std::move(wait);
    *resumed = true;
}

TEST_F(WaitTest, TimeWaitsResumeAfterTheirFrames) {
    // At 60 frames a second, 0.5 s is 30 frames and 250 ms is 15. Half speed doubles the scaled
    // wait to 60 but leaves the unscaled one at 30. Zero frames does not suspend past the call,
    // while zero seconds still takes one frame.
    const TimingCase cases[] = {
        {"next frame", [] { return NextFrame(); }, 1, 1},
        {"three frames", [] { return DelayFrames(3); }, 1, 3},
        {"zero frames", [] { return DelayFrames(0); }, 1, 0},
        {"half a second", [] { return Delay(0.5f); }, 1, 30},
        {"250 ms", [] { return DelayMilliseconds(250); }, 1, 15},
        {"zero seconds", [] { return Delay(0); }, 1, 1},
        {"scaled at half speed", [] { return Delay(0.5f); }, 0.5f, 60},
        {"unscaled at half speed", [] { return DelayUnscaled(0.5f); }, 0.5f, 30},
        {"scaled while paused", [] { return Delay(0.1f); }, 0, -1},
        {"end of frame", [] { return EndOfFrame(); }, 1, 1},
        {"physics step", [] { return NextFixedStep(); }, 1, 1},
        {"physics step while paused", [] { return NextFixedStep(); }, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Engine::RunFrames(3);
        Time::SetTimeScale(c.timeScale);
        bool resumed = false;
        Forget(AwaitThenMark(c.wait(), &resumed));
        // The limit of 200 is well above the longest expected wait, 60. A scaled wait or physics
        // step at time scale 0 never resumes, so it yields -1.
        EXPECT_EQ(FramesUntil([&] { return resumed; }, 200), c.frames);
    }
}

// A task started inside a frame (here in an update) resumes early in the next one, before any
// update runs.
class StartsTaskInUpdate : public PhaseProbe {
public:
    bool started = false;
    void Update() override {
        PhaseProbe::Update();
        // One task is enough; without this flag every update would start another.
        if (started) return;
        started = true;
        Forget(Resume(log));
    }
    // Static and given just the log pointer, so the task does not depend on the component.
    static Task<> Resume(std::vector<std::string>* log) {
        co_await NextFrame();
        log->push_back("T" + std::to_string(Time::FrameCount()));
    }
};

TEST_F(WaitTest, WaitsMadeInAFrameResumeInTheNextBeforeUpdates) {
    std::vector<std::string> log;
    Object::Create("probe").AddComponent<StartsTaskInUpdate>()->log = &log;
    Engine::RunFrames(2);
    // The task starts during U0 and resumes in frame 1 ahead of U1, not later in frame 0.
    EXPECT_EQ(log, (std::vector<std::string>{"U0", "L0", "T1", "U1", "L1"}));
}

Task<> WaitForFlag(const bool* flag, int* tests, std::vector<std::string>* log) {
    log->push_back("begin");
    // The pointers are copied into the lambda, so each test reads the current value of the flag.
    co_await WaitUntil([=] {
        ++*tests;
        log->push_back("test" + std::to_string(Time::FrameCount()));
        return *flag;
    });
    log->push_back("resumed" + std::to_string(Time::FrameCount()));
}

TEST_F(WaitTest, WaitUntilIsTestedAtOnceThenOncePerFrameBeforeUpdates) {
    std::vector<std::string> log;
    Object::Create("probe").AddComponent<PhaseProbe>()->log = &log;
    bool flag = false;
    int tests = 0;
    Forget(WaitForFlag(&flag, &tests, &log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "test0"}));
    Engine::RunFrames(3);
    // One test when the wait begins plus one in each of three frames makes 4.
    EXPECT_EQ(tests, 4);
    flag = true;
    Engine::Frame();
    // "test0" appears twice: once at the start, before a frame has run, and once within frame 0.
    // In frame 3 the flag is true, so the task resumes straight after the test and before U3.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "test0", "test0", "U0", "L0", "test1", "U1", "L1", "test2",
                                             "U2", "L2", "test3", "resumed3", "U3", "L3"}));
}

Task<int> WaitWhileBelow(const int* value, int limit) {
    co_await WaitWhile([=] { return *value < limit; });
    co_return *value;
}

TEST_F(WaitTest, TaskRunsSynchronouslyToItsFirstWaitAndGivesItsValue) {
    int value = 5;
    auto done = WaitWhileBelow(&value, 3);
    // 5 is not below 3, so the wait is over at once and the task ends without a frame.
    ASSERT_TRUE(done.IsSucceeded());
    EXPECT_EQ(*done.Result(), 5);

    value = 0;
    auto later = WaitWhileBelow(&value, 3);
    EXPECT_FALSE(later.IsDone());
    value = 4;
    Engine::Frame();
    ASSERT_TRUE(later.IsSucceeded());
    EXPECT_EQ(*later.Result(), 4);
}

Task<int> Twice(Task<int> inner) { co_return 2 * co_await inner; }
Task<int> AfterFrames(int frames, int value) {
    co_await DelayFrames(frames);
    co_return value;
}

TEST_F(WaitTest, AwaitingATaskResumesWhenItEnds) {
    auto outer = Twice(AfterFrames(2, 21));
    // The outer task ends in the same frame as the inner one, so the nesting adds no frame, and 2
    // × 21 gives 42.
    EXPECT_EQ(FramesUntil([&] { return outer.IsDone(); }), 2);
    EXPECT_EQ(*outer.Result(), 42);
}

}  // namespace

namespace {

// An awaitable of some other facility: resumes its awaiter when fired, and withdraws in its
// destructor as the engine asks of such awaiters.
class Signal {
public:
    struct Awaiter {
        Signal* signal;
        bool await_ready() const { return signal->fired; }
        void await_suspend(std::coroutine_handle<> handle) { signal->waiting = handle; }
        int await_resume() const { return 5; }
        // If the coroutine is destroyed while waiting, this clears the stored handle, so a later
        // Fire does not resume a dead frame.
        ~Awaiter() { signal->waiting = {}; }
    };
    Awaiter operator co_await() { return {this}; }
    void Fire() {
        fired = true;
        // The handle is taken out before resuming, so it cannot be resumed twice, and a new wait
        // stored during the resume is not overwritten afterwards.
        if (auto h = std::exchange(waiting, {})) h.resume();
    }
    bool fired = false;
    // Holds one handle, so one coroutine can wait at a time.
    std::coroutine_handle<> waiting;
};

Task<int> TaskOnSignal(Signal* signal) { co_return co_await *signal; }
Routine RoutineOnSignal(Signal* signal, int* value) { *value = co_await *signal; }

TEST_F(WaitTest, ForeignAwaitablesWorkInTasksAndRoutines) {
    Signal forTask;
    auto task = TaskOnSignal(&forTask);
    // The task resumes and finishes inside this call, so its result is ready without a frame.
    forTask.Fire();
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(*task.Result(), 5);

    Signal forRoutine;
    int value = 0;
    Routines::Start(Object::Create("host").AddComponent<Component>().Get(), RoutineOnSignal(&forRoutine, &value));
    forRoutine.Fire();
    EXPECT_EQ(value, 0);  // a routine sees it in its own phase
    Engine::Frame();
    EXPECT_EQ(value, 5);
}

}  // namespace
