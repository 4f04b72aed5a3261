/*
 * Tests waiting for a tween from a coroutine. The fixture's Await wraps the wait in a task and
 * notes whether it returned or threw, so a test can check the task's state, the tween's state and
 * the order of events together. Completion, a kill and a lost target all end the wait normally;
 * only cancellation through a token makes it throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine {
namespace {

using testing::kMadeFrame;

class TweenAwaitTest : public testing::TweenFixture {
protected:
    std::vector<std::string> notes;

    // The tween handle and the token are taken by value, so the coroutine keeps its own copies
    // while it is suspended.
    Task<> Await(Tween tween, CancellationToken token = {}) {
        try {
            co_await tween.Await(token);
            notes.push_back("ended");
        } catch (const OperationCanceled&) {
            notes.push_back("canceled");
            // Rethrown so that the task itself ends as canceled; swallowing the exception would
            // make it count as succeeded.
            throw;
        }
    }
};

TEST_F(TweenAwaitTest, EndsWhenTheTweenCompletesAfterItsCallback) {
    auto t = Object::Create("o").transform();
    Tween tween = Tweens::MoveX(t, 1, 0.1f).OnComplete([&] { notes.push_back("complete"); });
    Task<> task = Await(tween);
    // The tween lasts 0.1, six frames, so after five the task must still be waiting.
    Engine::RunFrames(kMadeFrame + 5);
    EXPECT_FALSE(task.IsDone());
    Engine::RunFrames(1);
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(notes, (std::vector<std::string>{"complete", "ended"}));
}

TEST_F(TweenAwaitTest, EndsQuietlyWhenKilledOrWhenItsTargetGoes) {
    auto a = Object::Create("a");
    auto b = Object::Create("b");
    Tween killed = Tweens::MoveX(a.transform(), 1, 1);
    Tween orphaned = Tweens::MoveX(b.transform(), 1, 1);
    Task<> first = Await(killed);
    Task<> second = Await(orphaned);
    Engine::RunFrames(kMadeFrame + 3);
    killed.Kill();
    // No frame runs after the kill, so the waiting coroutine must resume inside the call. The
    // destroyed target below is given frames to take effect.
    EXPECT_TRUE(first.IsSucceeded());
    Object::Destroy(b);
    Engine::RunFrames(2);
    EXPECT_TRUE(second.IsSucceeded());
    EXPECT_EQ(notes, (std::vector<std::string>{"ended", "ended"}));
}

TEST_F(TweenAwaitTest, TokenKillsTheTweenAndCancelsTheAwait) {
    auto t = Object::Create("o").transform();
    CancellationTokenSource source;
    bool completed = false;
    Tween tween = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Task<> task = Await(tween, source.Token());
    Engine::RunFrames(kMadeFrame + 30);
    source.Cancel();
    // Cancel also acts before it returns: the task is canceled and the tween dead, with the object
    // left halfway.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(tween.IsActive());
    float x = t.Position().x;
    EXPECT_NEAR(x, 0.5f, 1e-3f);
    Engine::RunFrames(40);
    EXPECT_EQ(t.Position().x, x);
    EXPECT_FALSE(completed);
    EXPECT_EQ(notes, (std::vector<std::string>{"canceled"}));
}

TEST_F(TweenAwaitTest, DeadTweenEndsAtOnceAndCanceledTokenKillsAtOnce) {
    // An empty handle has nothing to wait for, so the task is already finished when Await returns.
    Task<> none = Await(Tween{});
    EXPECT_TRUE(none.IsSucceeded());

    CancellationTokenSource source;
    source.Cancel();
    float v = 0;
    Sequence seq = Tweens::CreateSequence().Append(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1));
    Task<> canceled = Await(seq, source.Token());
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace engine
