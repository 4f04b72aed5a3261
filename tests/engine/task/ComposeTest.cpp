/*
 * Runs small tasks with known frame lengths through WhenAll, WhenAny and TimeOut, then checks the
 * frame in which the combined task ends and what it yields. The helpers wait with DelayFrames, so
 * the order of endings follows from their arguments. A recording coroutine turns thrown endings
 * into text.
 */
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "TaskTestSupport.h"
#include "engine/core/Log.h"
#include "engine/task/Compose.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Wait.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

class ComposeTest : public EngineTest {};

Task<int> After(int frames, int value) {
    co_await DelayFrames(frames);
    co_return value;
}
Task<> FailAfter(int frames, const char* what) {
    co_await DelayFrames(frames);
    throw std::runtime_error(what);
}
Task<> Idle(int frames) { co_await DelayFrames(frames); }

TEST_F(ComposeTest, WhenAllEndsWithTheSlowestAndKeepsListOrder) {
    std::vector<Task<int>> tasks;
    tasks.push_back(After(5, 1));
    tasks.push_back(After(2, 2));
    tasks.push_back(After(0, 3));
    auto all = WhenAll(std::move(tasks));
    // The tasks end after 5, 2 and 0 frames, the reverse of their list order, so results collected
    // by time of ending would read 3, 2, 1.
    EXPECT_EQ(FramesUntil([&] { return all.IsDone(); }), 5);
    ASSERT_TRUE(all.IsSucceeded());
    EXPECT_EQ(*all.Result(), (std::vector<int>{1, 2, 3}));
}

Task<> AwaitAndRecord(Task<> task, std::string* what) {
    try {
        co_await task;
        *what = "ok";
    } catch (const OperationCanceled&) {
        *what = "canceled";
    } catch (const std::exception& e) {
        *what = e.what();
    }
}

TEST_F(ComposeTest, WhenAllWaitsForEveryTaskThenThrowsTheFirstFailureInListOrder) {
    LogCapture log;
    std::string what;
    // "third" fails at frame 1, "second" at frame 4, and the idle task ends at frame 6. The
    // awaiter hears nothing until frame 6, then gets "second", which stands earlier in the list
    // although it failed later.
    Forget(AwaitAndRecord(WhenAll(Idle(6), FailAfter(4, "second"), FailAfter(1, "third")), &what));
    EXPECT_EQ(FramesUntil([&] { return !what.empty(); }), 6);
    EXPECT_EQ(what, "second");
    // The failure not thrown still counts as unobserved.
    Engine::Frame();
    EXPECT_TRUE(log.Contains("Unobserved task failure: third"));

    TaskCompletionSource<> canceled;
    canceled.TrySetCanceled();
    what.clear();
    Forget(AwaitAndRecord(WhenAll(Idle(1), canceled.GetTask()), &what));
    // The canceled task had ended before WhenAll began, but the idle one still needs this frame.
    Engine::Frame();
    EXPECT_EQ(what, "canceled");
}

TEST_F(ComposeTest, WhenAnyGivesTheIndexOfTheFirstToEnd) {
    // The tasks end at frames 4, 2 and 3, so index 1 wins. Yielding an index lets tasks with and
    // without values be mixed.
    auto any = WhenAny(After(4, 0), Idle(2), FailAfter(3, "late"));
    EXPECT_EQ(FramesUntil([&] { return any.IsDone(); }), 2);
    EXPECT_EQ(*any.Result(), 1);

    TaskCompletionSource<> done;
    done.TrySetResult();
    auto ready = WhenAny(std::vector<Task<>>{Idle(3), done.GetTask()});
    ASSERT_TRUE(ready.IsDone());
    EXPECT_EQ(*ready.Result(), 1);
    // An empty list has no index to give, so the result is -1, available without a frame.
    EXPECT_EQ(*WhenAny(std::vector<Task<>>{}).Result(), -1);
    Engine::RunFrames(4);  // lets the failing task end; its failure is logged when dropped
}

TEST_F(ComposeTest, TimeOutLogsAndReportsRatherThanThrowing) {
    struct Case {
        const char* name;
        int taskFrames;
        bool timedOut;
        int frames;
    };
    // The limit of 0.5 s is 30 frames at 60 frames a second: a 10-frame task beats it, a 60-frame
    // task is reported at frame 30.
    const Case cases[] = {{"in time", 10, false, 10}, {"too slow", 60, true, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        LogCapture log;
        auto result = TimeOut(Idle(c.taskFrames), 0.5f, "loading");
        EXPECT_EQ(FramesUntil([&] { return result.IsDone(); }), c.frames);
        ASSERT_TRUE(result.IsSucceeded());
        EXPECT_EQ(*result.Result(), c.timedOut);
        EXPECT_EQ(log.Contains("Time-out after 0.5 s: loading"), c.timedOut);
    }
}

}  // namespace
