/*
 * Tests sequences, which place tweens, callbacks and intervals on one timeline and run them as a
 * single tween. The fixture counts frames itself and its callbacks record a name with the current
 * frame, so a test can compare both the order and the timing of events with a list worked out by
 * hand. Frames must therefore be run through Step, because calling the engine directly would leave
 * the counter behind. The tests cover placement, loops, nesting, killing, lost targets and the
 * refusal of late changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine {
namespace {

using testing::kMadeFrame;

// Records what happened in which frame (counted from 1, the frame the sequence was made in).
class SequenceTest : public testing::TweenFixture {
protected:
    std::vector<std::pair<std::string, int>> events;
    int frame = 0;

    // The closure keeps its own copy of the name but reads the frame through this when it is
    // called, so it records the frame in which the event happens and not the one in which it was
    // set up.
    std::function<void()> Note(std::string name) {
        return [this, name] { events.emplace_back(name, frame); };
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the frame runs, so that callbacks inside it see its own number.
            ++frame;
            Engine::RunFrames(1);
        }
    }
    // The getter and setter hold a reference to v, so v has to outlive the tween. Linear ease
    // makes expected values plain fractions of the time.
    Tween Value(float& v, float to, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, to, duration).SetEase(Ease::Linear);
    }
};

// Timeline: A [0, 0.1], B joins A [0, 0.05], c1 at 0.1, interval to 0.15, C [0.15, 0.25]
// (relative, on A's value), c2 at 0.2, D inserted at [0.3, 0.35], c3 appended at 0.35.
// Frame f (f >= 2) ends sequence time (f - 1) / 60.
TEST_F(SequenceTest, CallbacksAndChildrenRunInTheFrameThatReachesThem) {
    float a = 0, b = 0, d = 0;
    Tweens::CreateSequence()
        .Append(Value(a, 1, 0.1f).OnComplete(Note("A")))
        .Join(Value(b, 1, 0.05f).OnComplete(Note("B")))
        .AppendCallback(Note("c1"))
        .AppendInterval(0.05f)
        .Append(Value(a, 1, 0.1f).SetRelative().OnComplete(Note("C")))
        .InsertCallback(0.2f, Note("c2"))
        .Insert(0.3f, Value(d, 1, 0.05f).OnComplete(Note("D")))
        .AppendCallback(Note("c3"))
        .OnComplete(Note("done"));
    Step(kMadeFrame);
    EXPECT_EQ(a, 0.0f);  // nothing moves in the frame it was made in
    Step(12);            // time 0.2: C halfway from where A left off
    EXPECT_NEAR(a, 1.5f, 1e-3f);
    Step(30);
    // An event at time s falls in frame 60 * s + 1: 0.05 gives 4, 0.1 gives 7, 0.2 gives 13, 0.25
    // gives 16 and 0.35 gives 22. Events that share a frame keep their timeline order, so A comes
    // before c1, and the sequence's own completion comes last.
    const std::vector<std::pair<std::string, int>> expected = {
        {"B", 4}, {"A", 7}, {"c1", 7}, {"c2", 13}, {"C", 16}, {"D", 22}, {"c3", 22}, {"done", 22},
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(d, 1.0f);
}

TEST_F(SequenceTest, PrependIntervalDelaysEverythingPlaced) {
    float v = 0;
    // The interval is prepended last, yet it shifts what is already there: the callback goes from
    // 0 to 0.1 and the tween to [0.1, 0.2], which ends in frame 13.
    Tweens::CreateSequence().AppendCallback(Note("start")).Append(Value(v, 1, 0.1f)).PrependInterval(0.1f).OnComplete(
        Note("done"));
    Step(kMadeFrame + 5);
    EXPECT_TRUE(events.empty());
    Step(1);  // time 0.1
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "start");
    Step(6);
    EXPECT_EQ(events.back(), (std::pair<std::string, int>{"done", 13}));
}

TEST_F(SequenceTest, RestartLoopsRewindAndYoyoPlaysBackQuietly) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(type == LoopType::Restart ? "Restart" : "Yoyo");
        // The fixture sets up once for the whole test, so each pass clears the engine, the events
        // and the frame counter itself.
        Engine::Reset();
        events.clear();
        frame = 0;
        float first = 0, second = 0;
        int steps = 0;
        Tweens::CreateSequence()
            .Append(Value(first, 1, 0.1f))
            .AppendCallback(Note("middle"))
            .Append(Value(second, 1, 0.1f))
            .SetLoops(2, type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete(Note("done"));
        Step(kMadeFrame + 12);  // end of the first loop
        EXPECT_EQ(steps, 1);
        // Three frames are 0.05 of a loop lasting 0.2. Restart is then halfway through the first
        // tween again, while Yoyo has gone back from 0.2 to 0.15, halfway through the second.
        Step(3);  // a quarter into the second loop
        if (type == LoopType::Restart) {
            EXPECT_NEAR(first, 0.5f, 1e-3f);  // back to the start, running again
            EXPECT_EQ(second, 0.0f);
        } else {
            EXPECT_EQ(first, 1.0f);  // on the way back, the second tween first
            EXPECT_NEAR(second, 0.5f, 1e-3f);
        }
        Step(9);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(first, type == LoopType::Restart ? 1.0f : 0.0f);
        EXPECT_EQ(second, type == LoopType::Restart ? 1.0f : 0.0f);
        int middles = 0;
        for (auto& e : events) middles += e.first == "middle";
        // The callback in the middle fires on each forward pass but not while Yoyo plays
        // backwards.
        EXPECT_EQ(middles, type == LoopType::Restart ? 2 : 1);
        EXPECT_EQ(events.back().first, "done");
    }
}

TEST_F(SequenceTest, NestedSequenceRunsInsideItsParent) {
    float v = 0, w = 0;
    Sequence inner = Tweens::CreateSequence().Append(Value(v, 1, 0.1f)).AppendCallback(Note("inner"));
    Tweens::CreateSequence().AppendInterval(0.05f).Append(inner).Append(Value(w, 1, 0.05f)).OnComplete(Note("outer"));
    Step(kMadeFrame + 12);
    // The inner sequence occupies [0.05, 0.15], so its closing callback comes in frame 10. The
    // tween after it ends at 0.2, in frame 13.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"inner", 10}, {"outer", 13}}));
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(w, 1.0f);
}

TEST_F(SequenceTest, KillAndCompleteReachTheChildren) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "kill");
        Engine::Reset();
        events.clear();
        float first = 0, second = 0;
        Tween child = Value(second, 1, 0.2f).OnComplete(Note("second"));
        Sequence seq = Tweens::CreateSequence()
                           .Append(Value(first, 1, 0.2f).OnComplete(Note("first")))
                           .AppendCallback(Note("callback"))
                           .Append(child)
                           .OnComplete(Note("done"));
        // Six frames are 0.1, halfway through the first tween, so the callback and the second
        // tween are still ahead.
        Step(kMadeFrame + 6);
        child.Kill(true);  // a tween inside a sequence is the sequence's to control
        EXPECT_TRUE(child.IsActive());
        // Completing plays the rest of the timeline to its end and fires what is left in order. A
        // plain kill fires nothing and leaves the second value untouched.
        seq.Kill(complete);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_FALSE(child.IsActive());
        Step(30);
        // Only the names are compared, because the frame counter isn't set back between the
        // passes.
        std::vector<std::string> names;
        for (auto& e : events) names.push_back(e.first);
        if (complete) {
            EXPECT_EQ(names, (std::vector<std::string>{"first", "callback", "second", "done"}));
            EXPECT_EQ(first, 1.0f);
            EXPECT_EQ(second, 1.0f);
        } else {
            EXPECT_TRUE(names.empty());
            EXPECT_EQ(second, 0.0f);
        }
    }
}

TEST_F(SequenceTest, AChildWhoseTargetDiesIsSkippedAndTheRestGoesOn) {
    auto doomed = Object::Create("doomed");
    float v = 0;
    Tweens::CreateSequence()
        .Append(Tweens::MoveX(doomed.transform(), 5, 0.2f).OnComplete(Note("doomed")))
        .Join(Value(v, 1, 0.2f))
        .OnComplete(Note("done"));
    Step(kMadeFrame + 3);
    Object::Destroy(doomed);
    Step(20);
    EXPECT_EQ(v, 1.0f);
    // The lost child's completion callback doesn't fire, but the sequence still finishes at 0.2,
    // in frame 13.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"done", 13}}));
}

TEST_F(SequenceTest, ZeroLengthStepsPlacedInASequenceWaitForTheirTime) {
    auto t = Object::Create("o").transform();
    Tweens::CreateSequence()
        .Append(Tweens::MoveX(t, 1, 0.1f).SetEase(Ease::Linear))
        .Append(Tweens::MoveY(t, 3, 0));
    EXPECT_EQ(t.Position(), Vector3{});  // not written at creation: the sequence writes it at 0.1
    Step(kMadeFrame + 3);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-3f);
    EXPECT_EQ(t.Position().y, 0.0f);
    Step(3);
    // The sixth running frame reaches 0.1, where the first tween ends and the zero-length one
    // writes y in the same frame.
    EXPECT_EQ(t.Position(), (Vector3{1, 3, 0}));
}

TEST_F(SequenceTest, TimelineIsFixedOnceStarted) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    float v = 0;
    Sequence seq = Tweens::CreateSequence().Append(Value(v, 1, 0.1f));
    // One frame past the one it was made in, so the sequence has started and its timeline can't
    // change any more.
    Step(kMadeFrame + 1);
    Tween late = Value(v, 5, 0.1f);
    seq.Append(late);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(late.IsActive());  // refused, so it runs on its own
    EXPECT_FLOAT_EQ(seq.Duration(), 0.1f);
}

}  // namespace
}  // namespace engine
