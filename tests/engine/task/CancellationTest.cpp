/*
 * Checks how cancellation travels through tokens, waits and tasks, and what is logged when a task
 * fails or is dropped. Tasks start running when they are called and go on until their first real
 * wait, so many checks look at the result before any frame has run. Time moves only through
 * Engine::Frame and RunFrames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "TaskTestSupport.h"
#include "engine/core/Log.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Wait.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

class CancellationTest : public EngineTest {};

enum class Ending { None, Resumed, Canceled };

// The Ending pointer is written when the wait ends, so the variable behind it must outlive the
// task.
struct WaitCase {
    const char* name;
    std::function<Task<>(CancellationToken, Ending*)> start;
};

// Takes the wait by value so that it lives in the coroutine's frame, since the caller's temporary
// is gone once Guard first suspends. Exceptions other than OperationCanceled are not caught and
// fail the task.
template <typename Wait>
Task<> Guard(Wait wait, Ending* ending) {
    try {
        co_await std::move(wait);
        *ending = Ending::Resumed;
    } catch (const OperationCanceled&) {
        *ending = Ending::Canceled;
    }
}

const WaitCase kWaits[] = {
    {"next frame", [](CancellationToken t, Ending* e) { return Guard(NextFrame(t), e); }},
    {"frames", [](CancellationToken t, Ending* e) { return Guard(DelayFrames(100, t), e); }},
    {"seconds", [](CancellationToken t, Ending* e) { return Guard(Delay(10, t), e); }},
    {"unscaled seconds", [](CancellationToken t, Ending* e) { return Guard(DelayUnscaled(10, t), e); }},
    {"end of frame", [](CancellationToken t, Ending* e) { return Guard(EndOfFrame(t), e); }},
    {"physics step", [](CancellationToken t, Ending* e) { return Guard(NextFixedStep(t), e); }},
    {"wait until", [](CancellationToken t, Ending* e) { return Guard(WaitUntil([] { return false; }, t), e); }},
    {"another task", [](CancellationToken t, Ending* e) {
         TaskCompletionSource<> never;
         return Guard(WaitFor(never.GetTask(), t), e);
     }},
};

TEST_F(CancellationTest, CancelReachesEveryKindOfWaitAsOperationCanceledAtOnce) {
    for (const auto& c : kWaits) {
        SCOPED_TRACE(c.name);
        // Gives each kind of wait a clean engine, with nothing pending from the one before.
        Engine::Reset();
        CancellationTokenSource source;
        Ending ending = Ending::None;
        auto task = c.start(source.Token(), &ending);
        EXPECT_EQ(ending, Ending::None);
        source.Cancel();
        // No frame has run since Cancel, so the exception was delivered inside the Cancel call
        // itself.
        EXPECT_EQ(ending, Ending::Canceled);
        // Some waits, such as NextFrame, would be due by now; a canceled one must not resume a
        // second time.
        Engine::RunFrames(3);
        EXPECT_EQ(ending, Ending::Canceled);
        EXPECT_TRUE(task.IsSucceeded());  // the coroutine caught it
    }
}

TEST_F(CancellationTest, AnAlreadyCanceledTokenThrowsWithoutSuspending) {
    for (const auto& c : kWaits) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource source;
        source.Cancel();
        Ending ending = Ending::None;
        auto task = c.start(source.Token(), &ending);
        // No frame runs between start and this check, so the wait must have thrown during the
        // call.
        EXPECT_EQ(ending, Ending::Canceled);
    }
}

Task<> WaitSeconds(float seconds, CancellationToken token) { co_await Delay(seconds, token); }
// Neither this nor WaitSeconds catches anything, so the cancellation passes through both and the
// increment is skipped.
Task<int> Outer(CancellationToken token, int* after) {
    co_await WaitSeconds(10, token);
    ++*after;
    co_return 1;
}

TEST_F(CancellationTest, CancellationEndsEveryAwaiterUpTheChainAsCanceled) {
    CancellationTokenSource source;
    int after = 0;
    auto outer = Outer(source.Token(), &after);
    // Two frames pass first, so the whole chain is suspended on the ten-second delay when the
    // cancel arrives.
    Engine::RunFrames(2);
    source.Cancel();
    EXPECT_TRUE(outer.IsCanceled());
    EXPECT_EQ(after, 0);
}

TEST_F(CancellationTest, LinkedSourceFollowsEitherParentUntilDisposed) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinked(a.Token(), b.Token());
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    // Cancellation flows from parent to linked source only, never back to the other parent.
    EXPECT_FALSE(a.IsCancellationRequested());

    // Linking to a parent that is already canceled gives a source that is canceled from the start.
    auto early = CancellationTokenSource::CreateLinked(linked.Token());
    EXPECT_TRUE(early.IsCancellationRequested());

    CancellationTokenSource c;
    auto disposed = CancellationTokenSource::CreateLinked(c.Token());
    // Disposing cuts the link to c and also turns the source's own Cancel into a no-op, as the two
    // checks below show.
    disposed.Dispose();
    c.Cancel();
    EXPECT_FALSE(disposed.IsCancellationRequested());
    disposed.Cancel();
    EXPECT_FALSE(disposed.IsCancellationRequested());
}

TEST_F(CancellationTest, RegisteredCallbacksRunOnceInOrderAndCanBeRemoved) {
    CancellationTokenSource source;
    std::string order;
    auto token = source.Token();
    token.Register([&] { order += "a"; });
    uint64_t removed = token.Register([&] { order += "x"; });
    token.Register([&] { order += "b"; });
    token.Unregister(removed);
    source.Cancel();
    // The second Cancel must not run the callbacks again, or order would read "abab".
    source.Cancel();
    EXPECT_EQ(order, "ab");
    // On a canceled token the callback runs inside Register, and the returned 0 means there is
    // nothing to unregister.
    EXPECT_EQ(token.Register([&] { order += "c"; }), 0u);
    EXPECT_EQ(order, "abc");
    EXPECT_FALSE(CancellationToken().IsCancellationRequested());
}

// Waits a frame before failing, so the caller already holds the task when the exception is thrown.
Task<> Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}
Task<> CanceledAfterAFrame(CancellationToken token) { co_await DelayFrames(5, token); }

TEST_F(CancellationTest, ForgetSwallowsCancellationAndLogsOtherFailuresOnce) {
    LogCapture log;
    CancellationTokenSource source;
    Forget(CanceledAfterAFrame(source.Token()));
    Forget(Throws());
    source.Cancel();
    Engine::RunFrames(3);
    // The one entry belongs to Throws; the canceled task adds none.
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
    EXPECT_TRUE(log.Contains("Task failed: boom"));
}

// Owns the awaited task, which is therefore dropped along with this coroutine's frame.
Task<> AwaitAndCatch(Task<> task, bool* caught) {
    try {
        co_await task;
    } catch (const std::runtime_error&) {
        *caught = true;
    }
}

TEST_F(CancellationTest, AFailureNobodyObservesIsLoggedOnceWhenTheTaskIsDropped) {
    LogCapture log;
    {
        auto dropped = Throws();
        Engine::Frame();
        EXPECT_TRUE(dropped.IsFaulted());
        // Nothing is logged while the task is still held. Asking IsFaulted does not count as
        // observing the failure, since dropping the task still logs it.
        EXPECT_EQ(log.Count(LogLevel::Exception), 0);
    }
    EXPECT_TRUE(log.Contains("Unobserved task failure: boom"));

    // Removes the first half's message so that the final count covers only the awaited task.
    log.Clear();
    bool caught = false;
    Forget(AwaitAndCatch(Throws(), &caught));
    Engine::Frame();
    EXPECT_TRUE(caught);
    // Awaiting rethrows the failure into the awaiter, which counts as observing it, so dropping
    // the task stays silent.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

TEST_F(CancellationTest, LifetimeTokensFireWhenTheirObjectOrComponentIsDestroyed) {
    auto object = Object::Create("owner");
    auto component = object.AddComponent<Component>();
    Ending byObject = Ending::None, byComponent = Ending::None;
    auto a = Guard(Delay(10, LifetimeToken(object)), &byObject);
    auto b = Guard(Delay(10, LifetimeToken(component.Get())), &byComponent);
    Object::Destroy(object);
    EXPECT_EQ(byObject, Ending::None);  // destruction happens at the end of the frame
    Engine::Frame();
    EXPECT_EQ(byObject, Ending::Canceled);
    EXPECT_EQ(byComponent, Ending::Canceled);
    // A token requested after the object is gone is already canceled, so a late wait on it ends at
    // once.
    EXPECT_TRUE(LifetimeToken(object).IsCancellationRequested());
}

}  // namespace
