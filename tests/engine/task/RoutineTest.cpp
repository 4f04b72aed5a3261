/*
 * Checks when routines resume within a frame, what ends them and how they work with tasks and with
 * each other. A routine is started on a host component, runs at once to its first wait and then
 * goes on in later frames until it finishes, is stopped, fails or loses its host's activity. Most
 * checks compare an ordered log or a step count with the exact expected one. Start returns a
 * handle that tells whether the routine still runs, and that handle can be awaited by another
 * routine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TaskTestSupport.h"
#include "engine/core/Log.h"
#include "engine/task/Routine.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Wait.h"

using namespace engine;
using engine::testing::EngineTest;
using engine::testing::PhaseProbe;

namespace {

class RoutineTest : public EngineTest {};

Routine Record(std::function<detail::TimeWait()> wait, std::vector<std::string>* log) {
    log->push_back("first");
    // The wait is built here by calling the function, so it is created in the running routine and
    // not when the case table is filled.
    co_await wait();
    log->push_back("R" + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, YieldsResumeAtTheirPointOfTheFrame) {
    struct Case {
        const char* name;
        std::function<detail::TimeWait()> wait;
        std::vector<std::string> log;
    };
    // U, R and L mark the update, the routine and the late update, followed by the frame number.
    // With two frames, the routine skips frame 3 and resumes between U4 and L4.
    const Case cases[] = {
        {"next frame: after updates", [] { return NextFrame(); }, {"first", "U3", "R3", "L3", "U4", "L4"}},
        {"end of frame: after late updates", [] { return EndOfFrame(); }, {"first", "U3", "L3", "R3", "U4", "L4"}},
        {"two frames", [] { return DelayFrames(2); }, {"first", "U3", "L3", "U4", "R4", "L4"}},
        {"physics step: before updates", [] { return NextFixedStep(); }, {"first", "R3", "U3", "L3", "U4", "L4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        std::vector<std::string> log;
        auto probe = Object::Create("probe").AddComponent<PhaseProbe>();
        Engine::RunFrames(3);
        // The log is attached after frames 0 to 2 have run, so the first probe entry is U3.
        probe->log = &log;
        auto handle = Routines::Start(probe.Get(), Record(c.wait, &log));
        EXPECT_EQ(log, std::vector<std::string>{"first"});  // the first step ran inside Start
        Engine::RunFrames(2);
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(Routines::IsRunning(handle));
    }
}

Routine Seconds(float seconds, bool* done) {
    co_await Delay(seconds);
    *done = true;
}

TEST_F(RoutineTest, SecondsAreScaledTime) {
    auto host = Object::Create("host").AddComponent<Component>();
    bool done = false;
    Routines::Start(host.Get(), Seconds(0.5f, &done));
    // Half a second at 60 frames a second is 30 frames.
    EXPECT_EQ(FramesUntil([&] { return done; }), 30);
}

Routine Count(int* steps) {
    for (;;) {
        // Counting comes before the wait, so Start itself gives 1, and two frames later the count
        // is 3.
        ++*steps;
        co_await NextFrame();
    }
}

struct DeathCase {
    const char* name;
    std::function<void(Object host, Ref<Component> component)> act;
    // A routine killed at once stays at 3, and one whose host is destroyed gets one more step, 4.
    // A survivor reaches 1 + 2 + 2 + 2 = 7.
    int steps;  // after two frames, the act, and two frames each side of reactivation
    bool running;
};

TEST_F(RoutineTest, ARoutineDiesWithItsHostsActivityAndNeverComesBack) {
    const DeathCase cases[] = {
        // Deactivation kills at once; destruction at the end of the frame, which still steps.
        {"host deactivated", [](Object o, Ref<Component>) { o.SetActive(false); }, 3, false},
        {"parent deactivated", [](Object o, Ref<Component>) { o.transform().Parent().object().SetActive(false); }, 3, false},
        {"host component destroyed", [](Object, Ref<Component> c) { Object::Destroy(c.Get()); }, 4, false},
        {"host object destroyed", [](Object o, Ref<Component>) { Object::Destroy(o); }, 4, false},
        {"host component disabled", [](Object, Ref<Component> c) { c->SetEnabled(false); }, 7, true},
        {"sibling component destroyed", [](Object o, Ref<Component>) { Object::Destroy(o.AddComponent<Component>().Get()); }, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        auto parent = Object::Create("parent");
        auto host = Object::Create("host", parent.transform());
        auto component = host.AddComponent<Component>();
        int steps = 0;
        auto handle = Routines::Start(component.Get(), Count(&steps));
        Engine::RunFrames(2);
        EXPECT_EQ(steps, 3);
        c.act(host, component);
        Engine::RunFrames(2);
        // Reactivating shows that a routine killed by deactivation does not resume. The checks are
        // needed because some acts destroy the host.
        if (host.IsAlive()) host.SetActive(true);
        if (parent.IsAlive()) parent.SetActive(true);
        Engine::RunFrames(2);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(Routines::IsRunning(handle), c.running);
    }
}

// Phase logs its step number and, at stopAfter, replaces itself. Since the first step runs inside
// Start, current is not yet assigned during step 0, so a routine that stops itself through current
// must do so at a later step.
struct Restarter : Component {
    RoutineHandle current;
    std::vector<std::string> log;
    Routine Phase(std::string name, int stopAfter) {
        for (int step = 0;; ++step) {
            log.push_back(name + std::to_string(step));
            if (step == stopAfter) {
                Routines::Stop(current);  // itself
                // The successor logs its step 0 inside this call, before "restarted" is logged.
                // Its limit of -1 never matches, as step counts up from 0, so it does not restart
                // again.
                current = Routines::Start(this, Phase(name + "'", -1));
                // Stopping does not cut off the code already running: this line still executes,
                // and the stopped routine ends at the next co_await.
                log.push_back(name + " restarted");
            }
            co_await NextFrame();
        }
    }
};

TEST_F(RoutineTest, ARoutineMayStopItselfAndStartItsSuccessor) {
    auto restarter = Object::Create("r").AddComponent<Restarter>();
    restarter->current = Routines::Start(restarter.Get(), restarter->Phase("a", 1));
    Engine::RunFrames(3);
    EXPECT_EQ(restarter->log, (std::vector<std::string>{"a0", "a1", "a'0", "a restarted", "a'1", "a'2"}));
    // The stopped routine is no longer counted, which leaves the successor alone.
    EXPECT_EQ(Routines::Count(), 1u);
}

Routine Nested(int frames, bool* done) {
    co_await DelayFrames(frames);
    *done = true;
}
Routine Caller(Component* other, bool* nestedDone, bool* callerDone) {
    // The nested routine belongs to other, not to the caller's host, so the two can end
    // separately.
    co_await Routines::Start(other, Nested(3, nestedDone));
    *callerDone = true;
}

TEST_F(RoutineTest, ANestedRoutineOnAnotherHostSurvivesItsCaller) {
    auto a = Object::Create("a");
    auto callerHost = a.AddComponent<Component>();
    auto otherHost = Object::Create("b").AddComponent<Component>();
    bool nestedDone = false, callerDone = false;
    Routines::Start(callerHost.Get(), Caller(otherHost.Get(), &nestedDone, &callerDone));
    // The caller resumes in the same frame in which the nested routine ends, with no extra frame
    // between them.
    EXPECT_EQ(FramesUntil([&] { return callerDone; }), 3);
    EXPECT_TRUE(nestedDone);

    nestedDone = callerDone = false;
    Routines::Start(callerHost.Get(), Caller(otherHost.Get(), &nestedDone, &callerDone));
    // The nested routine was already started inside Start, so it lives on under its own host. The
    // caller is killed while waiting and never sets its flag.
    a.SetActive(false);
    EXPECT_EQ(FramesUntil([&] { return nestedDone; }), 3);
    EXPECT_FALSE(callerDone);
}

Routine AwaitTask(Task<int> task, int* value) { *value = co_await task; }

TEST_F(RoutineTest, ARoutineWaitsForATaskAndSeesItsValueInTheUpdatePhase) {
    auto probe = Object::Create("probe").AddComponent<PhaseProbe>();
    std::vector<std::string> log;
    probe->log = &log;
    TaskCompletionSource<int> source;
    int value = 0;
    Routines::Start(probe.Get(), AwaitTask(source.GetTask(), &value));
    // A task awaiting this source would wake inside this call, but the routine has to wait for the
    // next frame.
    source.TrySetResult(9);
    EXPECT_EQ(value, 0);  // tested once per frame
    Engine::Frame();
    EXPECT_EQ(value, 9);
}

Routine Fails() {
    co_await NextFrame();
    throw std::runtime_error("broke");
}

TEST_F(RoutineTest, StartIsRefusedOnAnInactiveHostAndFailuresAreLogged) {
    LogCapture log;
    auto host = Object::Create("host");
    auto component = host.AddComponent<Component>();
    host.SetActive(false);
    // A refused start gives an empty handle and a log message instead of an exception.
    EXPECT_TRUE(Routines::Start(component.Get(), Fails()).IsNone());
    EXPECT_TRUE(log.ContainsPart("Routine not started"));

    host.SetActive(true);
    auto handle = Routines::Start(component.Get(), Fails());
    // The exception is thrown while this frame runs. It is caught and logged, so it does not reach
    // the test, and the routine counts as ended.
    Engine::Frame();
    EXPECT_FALSE(Routines::IsRunning(handle));
    EXPECT_TRUE(log.ContainsPart("routine failed: broke"));
    Routines::Stop(handle);  // stale: ignored
}

}  // namespace
