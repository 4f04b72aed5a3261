/*
 * Checks that a task stops when the component or object it belongs to is destroyed, without
 * running more of its body. Tasks are tied to an owner by being member coroutines, by taking a
 * component as a parameter or by awaiting BindTo. The tests start a task, step some frames, remove
 * the owner and step on past the time the wait would have ended. A shared static counter shows
 * whether code after an await ran, and an unowned watcher records how the task ended.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "TaskTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

class OwnerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is static and keeps its value between tests, so it starts from zero here.
        // Tests that loop over cases zero it again for each one.
        afterAwait = 0;
    }

public:
    // Counts code that ran after an await; lives outside the component so reading it never
    // touches a destroyed one.
    static inline int afterAwait = 0;
};

class Walker : public Component {
public:
    int steps = 0;
    Task<> Walk() {
        co_await Delay(1);
        ++steps;  // would touch a destroyed component
        ++OwnerTest::afterAwait;
    }
    Task<int> Leg() {
        co_await DelayFrames(30);
        ++steps;
        ++OwnerTest::afterAwait;
        co_return 1;
    }
    // Even a handler for the cancellation must not run when the owner goes.
    Task<> AwaitLeg(Task<int> leg) {
        try {
            steps += co_await leg;
        } catch (const OperationCanceled&) {
            ++steps;
            ++OwnerTest::afterAwait;
            // Passing the cancellation on would let an outer awaiter see it too, if this handler
            // ever ran.
            throw;
        }
        ++OwnerTest::afterAwait;
    }
    Task<> Chain() { co_await AwaitLeg(Leg()); }
    Task<> DestroyItselfNow() {
        // The object is looked up before the flush. After the flush this points to a destroyed
        // component, so the rest of the body touches no member, just the static counter.
        Object::Destroy(object());
        World::FlushDestroys();  // gone now, while this coroutine runs
        co_await NextFrame();
        ++OwnerTest::afterAwait;
    }
};

Task<> Watch(Task<> task, std::string* ending) {
    // This coroutine takes no component or object, so it is not torn down with the walker and can
    // still report the cancellation.
    try {
        co_await task;
        *ending = "finished";
    } catch (const OperationCanceled&) {
        *ending = "canceled";
    }
}

// The act removes or changes something around the walker, and survives tells whether the walker's
// task should still finish.
struct EndCase {
    const char* name;
    std::function<void(Object owner, Ref<Walker> walker)> act;
    bool survives;
};

TEST_F(OwnerTest, AMemberTaskEndsQuietlyWhenItsComponentGoes) {
    const EndCase cases[] = {
        {"component destroyed", [](Object, Ref<Walker> w) { Object::Destroy(w.Get()); }, false},
        {"object destroyed", [](Object o, Ref<Walker>) { Object::Destroy(o); }, false},
        {"parent destroyed", [](Object o, Ref<Walker>) { Object::Destroy(o.transform().Parent().object()); }, false},
        {"object deactivated", [](Object o, Ref<Walker>) { o.SetActive(false); }, true},
        {"other component destroyed", [](Object o, Ref<Walker>) { Object::Destroy(o.AddComponent<Component>().Get()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        afterAwait = 0;
        auto parent = Object::Create("parent");
        auto owner = Object::Create("walker", parent.transform());
        auto walker = owner.AddComponent<Walker>();
        std::string ending;
        Forget(Watch(walker->Walk(), &ending));
        // Walk waits one second, about 60 frames. Acting after 10 catches it in mid-wait, and the
        // 100 frames that follow give a surviving task time to finish, so its counter reaches 1.
        Engine::RunFrames(10);
        c.act(owner, walker);
        Engine::RunFrames(100);
        EXPECT_EQ(afterAwait, c.survives ? 1 : 0);
        EXPECT_EQ(ending, c.survives ? "finished" : "canceled");
    }
}

TEST_F(OwnerTest, AChainOfMemberTasksOfOneDoomedOwnerTearsDownOnce) {
    // The owner's tasks are torn down in the order they were bound: both orders must hold.
    const std::pair<const char*, std::function<Task<>(Walker&)>> cases[] = {
        {"awaiter bound first", [](Walker& w) { return w.Chain(); }},
        {"awaited bound first", [](Walker& w) { return w.AwaitLeg(w.Leg()); }},
    };
    // Chain is entered before it creates the other two tasks. In AwaitLeg(Leg()) the argument is
    // evaluated first, so Leg exists before the task that awaits it.
    for (const auto& [name, start] : cases) {
        SCOPED_TRACE(name);
        Engine::Reset();
        afterAwait = 0;
        auto owner = Object::Create("walker");
        auto walker = owner.AddComponent<Walker>();
        std::string ending;
        Forget(Watch(start(*walker), &ending));
        Engine::RunFrames(5);
        Object::Destroy(owner);
        // Leg would resume after 30 frames, so 60 more are enough for a leftover wait to show up
        // in the counter.
        Engine::RunFrames(60);
        EXPECT_EQ(afterAwait, 0);
        EXPECT_EQ(ending, "canceled");
    }
}

TEST_F(OwnerTest, AnOwnerDestroyedWhileItsTaskRunsStopsItAtItsNextAwait) {
    auto walker = Object::Create("walker").AddComponent<Walker>();
    auto task = walker->DestroyItselfNow();
    // The task runs at once up to its first await, so the component is already gone when the call
    // returns.
    EXPECT_FALSE(walker);
    Engine::RunFrames(3);
    EXPECT_EQ(afterAwait, 0);
    EXPECT_TRUE(task.IsCanceled());
}

Task<> FreeWalk(Object owner, int* steps) {
    // A plain Object parameter is tied to the task by this await. If the object is already gone
    // the loop is not entered, so steps stays unchanged.
    co_await BindTo(owner);
    for (;;) {
        co_await NextFrame();
        ++*steps;
    }
}

TEST_F(OwnerTest, AFreeTaskBoundToAnObjectEndsWithIt) {
    auto owner = Object::Create("owner");
    int steps = 0;
    auto task = FreeWalk(owner, &steps);
    Engine::RunFrames(3);
    EXPECT_EQ(steps, 3);
    Object::Destroy(owner);
    Engine::RunFrames(3);
    EXPECT_EQ(steps, 4);  // the frame of the destroy still stepped
    EXPECT_TRUE(task.IsCanceled());

    auto late = FreeWalk(owner, &steps);  // bound to an object already gone
    Engine::RunFrames(2);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(late.IsCanceled());
}

TEST_F(OwnerTest, ResetEndsEveryPendingTask) {
    auto walker = Object::Create("walker").AddComponent<Walker>();
    auto member = walker->Walk();
    int steps = 0;
    auto free = FreeWalk(Object::Create("other"), &steps);
    Engine::Reset();
    EXPECT_TRUE(member.IsCanceled());
    EXPECT_TRUE(free.IsCanceled());
    // Longer than the 60 frames Walk waits for, so a timer that outlived the reset would have
    // fired by now.
    Engine::RunFrames(70);
    EXPECT_EQ(afterAwait, 0);
}

// Helpers that room code starts from its components: the owner comes as any parameter.
Task<> StepByPointer(int frames, Walker* walker) {
    // A thousand frames is far more than the test steps, so the task cannot end by itself and its
    // end must come from the owner.
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        ++walker->steps;  // would touch a destroyed component
        ++OwnerTest::afterAwait;
    }
}
Task<> StepByRef(float, Ref<Walker> walker, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        ++walker->steps;
        ++OwnerTest::afterAwait;
    }
}

TEST_F(OwnerTest, AHelperTaskEndsWithTheComponentItWasGiven) {
    const std::pair<const char*, Task<> (*)(Walker*)> cases[] = {
        {"pointer after another parameter", [](Walker* w) { return StepByPointer(1000, w); }},
        {"ref among other parameters", [](Walker* w) { return StepByRef(0.5f, RefTo(w), 1000); }},
    };
    for (const auto& [name, start] : cases) {
        SCOPED_TRACE(name);
        Engine::Reset();
        afterAwait = 0;
        auto walker = Object::Create("walker").AddComponent<Walker>();
        Task<> task = start(walker.Get());
        Engine::RunFrames(5);
        int before = afterAwait;
        EXPECT_GT(before, 0);
        Object::Destroy(walker->object());
        Engine::RunFrames(5);
        EXPECT_LE(afterAwait, before + 1);  // the frame it was destroyed in still ran
        int after = afterAwait;
        // The first five frames may include one last step. These five must add nothing, which
        // shows the task has stopped and not merely slowed.
        Engine::RunFrames(5);
        EXPECT_EQ(afterAwait, after);
        EXPECT_TRUE(task.IsCanceled());
    }
}

}  // namespace
