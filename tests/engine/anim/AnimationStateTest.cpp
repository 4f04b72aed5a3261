/*
 * Drives an AnimationState directly through Update, with no scene or engine loop, and checks which
 * callbacks fire, in what order and at what time. A table of short scripts covers the ordering
 * rules: a Recorder collects the notifications as text, which must equal the expected string
 * exactly. The remaining tests cover handlers changed during dispatch, the lifetime of entry
 * handles, time scales, looping, disposal and allocation. Timings rest on the shared skeleton,
 * where "idle" lasts 1 s and "tap" lasts 0.5 s with events at 0.1 s and 0.4 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "AnimTestData.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Log.h"

using namespace engine;
using anim_test::Recorder;
using anim_test::TestData;

namespace {

// One script and the exact text the Recorder must hold after it. Any extra, absent or reordered
// callback fails the comparison.
struct OrderCase {
    const char* name;
    std::function<void(AnimationState&, Recorder&)> script;
    const char* expected;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class CallbackOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CallbackOrder, FiresInDocumentedOrder) {
    LogCapture capture;
    AnimationState state(TestData());
    Recorder rec(state);
    GetParam().script(state, rec);
    EXPECT_EQ(rec.Text(), GetParam().expected);
}

const OrderCase kOrderCases[] = {
    {"SetOverRunningMix0",
     [](AnimationState& s, Recorder& r) {
         s.SetAnimation(0, "idle", true);
         r.Step(0.25f);
         // No mix is set, so idle ends in the same step that starts tap. The 0.25 s step passes
         // the sound at 0.1 s but not the hit at 0.4 s.
         s.SetAnimation(0, "tap", false);
         r.Step(0.25f);
     },
     "start:idle | interrupt:idle start:tap end:idle event:tap:sound=tap.wav |"},
    {"SetOverRunningEndsOldWhenMixElapses",
     [](AnimationState& s, Recorder& r) {
         s.SetDefaultMix(0.5f);
         s.SetAnimation(0, "idle", true);
         r.Step(0.25f);
         s.SetAnimation(0, "tap", false);
         r.Step(0.25f);
         // The second quarter second completes the 0.5 s mix, so only now does idle end. Tap has
         // reached 0.5 s as well, which brings its hit and its completion into the same step.
         r.Step(0.25f);
     },
     "start:idle | interrupt:idle start:tap event:tap:sound=tap.wav | end:idle event:tap:hit complete:tap |"},
    {"SetTwiceInOneFrame",
     [](AnimationState& s, Recorder& r) {
         s.SetAnimation(0, "idle", true);
         s.SetAnimation(0, "tap", false);
         r.Step(0.25f);
     },
     "start:idle interrupt:idle start:tap end:idle event:tap:sound=tap.wav |"},
    {"SetDropsQueuedEntries",
     [](AnimationState& s, Recorder& r) {
         s.SetAnimation(0, "idle", true);
         s.AddAnimation(0, "tap", false, 0);
         // Setting an animation discards the queue. Tap never started, yet it still gets an
         // interrupt and an end, so a listener that waits for an end is not left hanging.
         s.SetAnimation(0, "wave", false);
         r.Step(0.25f);
     },
     "start:idle interrupt:idle interrupt:tap end:tap start:wave end:idle |"},
    {"QueuedDelayCountsFromPreviousStart",
     [](AnimationState& s, Recorder& r) {
         s.SetAnimation(0, "idle", true);
         // The delay runs from the start of idle, so the switch comes before idle's loop end at 1
         // s and no complete:idle is expected.
         s.AddAnimation(0, "tap", false, 0.75f);
         r.Step(0.5f);
         r.Step(0.5f);  // switches at 0.75; tap plays the remaining 0.25
         r.Step(0.5f);
     },
     "start:idle | interrupt:idle start:tap end:idle event:tap:sound=tap.wav | event:tap:hit complete:tap |"},
    {"QueuedWithoutDelayWaitsForTheLoopEnd",
     [](AnimationState& s, Recorder& r) {
         s.SetAnimation(0, "idle", true);
         r.Step(0.5f);
         // A delay of 0 means waiting for the running loop to finish. The switch comes at 1 s; the
         // step ends at 1.25 s, so tap has played 0.25 s and passed only its sound.
         s.AddAnimation(0, "tap", false, 0);
         r.Step(0.75f);
     },
     "start:idle | complete:idle interrupt:idle start:tap end:idle event:tap:sound=tap.wav |"},
    {"QueuedOnEmptyTrackWaitsItsDelay",
     [](AnimationState& s, Recorder& r) {
         // With nothing playing, the entry takes the track and reports its start at once, but its
         // time stands still for the delay. The first two steps use up the 0.5 s; the third plays
         // 0.25 s of tap.
         s.AddAnimation(0, "tap", false, 0.5f);
         r.Step(0.25f);
         r.Step(0.25f);
         r.Step(0.25f);
     },
     "start:tap | | event:tap:sound=tap.wav |"},
    {"EmptyMix0",
     [](AnimationState& s, Recorder& r) {
         s.SetAnimation(0, "idle", true);
         r.Step(0.25f);
         // An empty animation with no mix has nothing to wait for: it starts, completes and ends
         // within one step.
         s.SetEmptyAnimation(0, 0);
         r.Step(0.25f);
     },
     "start:idle | interrupt:idle start:<empty> end:idle complete:<empty> end:<empty> |"},
    {"EmptyEndsWithItsMix",
     [](AnimationState& s, Recorder& r) {
         s.SetAnimation(0, "idle", true);
         r.Step(0.25f);
         // The empty entry lives as long as its mix. After 0.25 s of 0.5 s nothing has ended; the
         // next step ends both idle and the empty entry.
         s.SetEmptyAnimation(0, 0.5f);
         r.Step(0.25f);
         r.Step(0.25f);
     },
     "start:idle | interrupt:idle start:<empty> | end:idle complete:<empty> end:<empty> |"},
    {"EmptyQueuedFiveSecondsAfterShortAnimationStart",
     [](AnimationState& s, Recorder& r) {
         s.SetAnimation(0, "tap", false);
         // The last argument is the delay, again counted from the start of tap. Tap completes in
         // the first 1 s step and then holds silently until the fifth step reaches 5 s.
         s.AddEmptyAnimation(0, 0, 5);
         for (int i = 0; i < 5; ++i) r.Step(1);
     },
     "start:tap event:tap:sound=tap.wav event:tap:hit complete:tap | | | | "
     "interrupt:tap start:<empty> end:tap complete:<empty> end:<empty> |"},
    {"ClearTrackInterruptsAndEndsCurrentThenQueued",
     [](AnimationState& s, Recorder& r) {
         s.SetAnimation(0, "idle", true);
         s.AddAnimation(0, "tap", false, 0);
         r.Step(0.25f);
         // The current entry is interrupted and ended before the queued one. Nothing takes over
         // the track, so no start follows.
         s.ClearTrack(0);
         r.Step(0.25f);
     },
     "start:idle | interrupt:idle end:idle interrupt:tap end:tap |"},
    {"UnknownNameCompletesAndEndsNextUpdate",
     [](AnimationState& s, Recorder& r) {
         s.SetAnimation(0, "idle", true);
         r.Step(0.25f);
         // An unknown name still yields an entry that runs through its callbacks. Although loop is
         // true it completes once and ends, so the last step is silent.
         s.SetAnimation(0, "nope", true);
         r.Step(0.25f);
         r.Step(0.25f);
     },
     "start:idle | interrupt:idle start:nope end:idle complete:nope end:nope | |"},
    {"ZeroLengthLoopCompletesEveryUpdate",
     [](AnimationState& s, Recorder& r) {
         // Unlike an unknown name, a known animation without length stays on the track. A loop of
         // length 0 has no countable loop ends, so it completes once per update.
         s.SetAnimation(0, "zero", true);
         r.Step(0.25f);
         r.Step(0.25f);
     },
     "start:zero complete:zero | complete:zero |"},
    {"TracksAreIndependentAndRunInTrackOrder",
     [](AnimationState& s, Recorder& r) {
         // Track 3 is set before track 1 on purpose: the starts follow the order of the calls,
         // while the update handles track 1 first, so complete:zero precedes the event of tap.
         s.SetAnimation(3, "tap", false);
         s.SetAnimation(1, "zero", false);
         r.Step(0.25f);
     },
     "start:tap start:zero complete:zero event:tap:sound=tap.wav |"},
};

INSTANTIATE_TEST_SUITE_P(AnimationState, CallbackOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationState, UnknownNameIsLoggedAndTrackIsLeftEmpty) {
    LogCapture capture;
    AnimationState state(TestData());
    // The handle is valid even though the name is unknown, so a caller can attach handlers as
    // usual and still be told of the completion and the end.
    TrackEntry e = state.SetAnimation(2, "no-such", false);
    EXPECT_TRUE(capture.ContainsPart("no-such"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e.AnimationName(), "no-such");
    EXPECT_EQ(e.Duration(), 0);
    bool completed = false, ended = false;
    e.OnComplete([&](TrackEntry) { completed = true; });
    e.OnEnd([&](TrackEntry) { ended = true; });
    state.Update(1.0f / 60);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(state.Current(2));
    EXPECT_FALSE(e);
}

TEST(AnimationState, CompleteFiresAtEveryLoopEnd) {
    AnimationState state(TestData());
    TrackEntry e = state.SetAnimation(0, "tap", true);
    int completes = 0, sounds = 0, hits = 0;
    e.OnComplete([&](TrackEntry) { ++completes; });
    e.OnEvent([&](TrackEntry, const AnimationEvent& ev) { ++(ev.name == "sound" ? sounds : hits); });
    for (int i = 0; i < 93; ++i) state.Update(1.0f / 60);  // 1.55 s: loops end at 0.5, 1.0, 1.5
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(sounds, 3);  // 0.1, 0.6, 1.1
    // At 0.4, 0.9 and 1.4 s. The fourth sound would come at 1.6 s, after the run is over.
    EXPECT_EQ(hits, 3);
}

TEST(AnimationState, EventsCarryTheirValuesAtTheirTimes) {
    AnimationState state(TestData());
    TrackEntry e = state.SetAnimation(0, "tap", false);
    struct Seen {
        std::string name, text;
        float at;
    };
    std::vector<Seen> seen;
    e.OnEvent([&](TrackEntry entry, const AnimationEvent& ev) { seen.push_back({ev.name, ev.text, entry.TrackTime()}); });
    const float step = 0.05f;
    for (int i = 0; i < 12; ++i) state.Update(step);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "sound");
    EXPECT_EQ(seen[0].text, "tap.wav");
    // An event is delivered by the first update that reaches its time, so the track time seen may
    // be late by less than one step: from 0.1 up to 0.15 s here. The small allowance below absorbs
    // the rounding of summed steps.
    EXPECT_GE(seen[0].at, 0.1f - 1e-5f);
    EXPECT_LT(seen[0].at, 0.1f + step);
    EXPECT_EQ(seen[1].name, "hit");
    EXPECT_EQ(seen[1].text, "");
    EXPECT_GE(seen[1].at, 0.4f - 1e-5f);
    EXPECT_LT(seen[1].at, 0.4f + step);
}

TEST(AnimationState, EntryHandlersRunBeforeStateWideAndCanBeRemoved) {
    AnimationState state(TestData());
    std::vector<std::string> log;
    // Added before the entry's own handlers but expected after them, which shows that the order
    // depends on the kind of handler and not on when it was added.
    state.Completed().Add([&](TrackEntry) { log.push_back("state"); });
    TrackEntry e = state.SetAnimation(0, "idle", true);
    e.OnComplete([&](TrackEntry) { log.push_back("entry-a"); });
    EventToken b = e.OnComplete([&](TrackEntry) { log.push_back("entry-b"); });
    state.Update(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"entry-a", "entry-b", "state"}));
    log.clear();
    e.RemoveHandler(b);
    state.Update(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"entry-a", "state"}));
}

TEST(AnimationState, CallbackSettingAnimationIsDeliveredInTheSamePass) {
    AnimationState state(TestData());
    Recorder rec(state);
    TrackEntry tap = state.SetAnimation(0, "tap", false);
    TrackEntry next;
    tap.OnComplete([&](TrackEntry) {
        next = state.SetAnimation(0, "idle", true);
        // This handler is added after SetAnimation has returned and must still hear the start, so
        // the start may not be delivered inside that call while callbacks are running.
        next.OnStart([&](TrackEntry) { rec.log.push_back("entry-start:idle"); });
    });
    rec.Step(0.5f);
    EXPECT_EQ(rec.Text(),
              "start:tap event:tap:sound=tap.wav event:tap:hit complete:tap interrupt:tap "
              "entry-start:idle start:idle end:tap |");
    EXPECT_EQ(state.Current(0), next);
    EXPECT_FALSE(tap);
}

TEST(AnimationState, HandlerRemovingItselfDuringDispatch) {
    AnimationState state(TestData());
    TrackEntry e = state.SetAnimation(0, "idle", true);
    int calls = 0;
    // Declared ahead and captured by reference, because the handler needs the token that
    // OnComplete returns only after the lambda has been built.
    EventToken token = 0;
    token = e.OnComplete([&](TrackEntry entry) {
        ++calls;
        entry.RemoveHandler(token);
        // A handler added during dispatch waits for the next completion. The first update
        // therefore gives 1, and the second adds 10 from the new handler alone, for 11.
        entry.OnComplete([&](TrackEntry) { calls += 10; });
    });
    state.Update(1.0f);
    EXPECT_EQ(calls, 1);
    state.Update(1.0f);
    EXPECT_EQ(calls, 11);
}

TEST(AnimationState, ThrowingCallbackIsLoggedAndOthersStillRun) {
    LogCapture capture;
    AnimationState state(TestData());
    TrackEntry e = state.SetAnimation(0, "idle", false);
    bool ended = false;
    e.OnComplete([](TrackEntry) { throw std::runtime_error("boom"); });
    e.OnEnd([&](TrackEntry) { ended = true; });
    state.Update(1.0f);
    state.ClearTrack(0);
    // Moves no time, but gives the state a pass in which to deliver the end that ClearTrack
    // caused.
    state.Update(0);
    EXPECT_TRUE(capture.ContainsPart("boom"));
    EXPECT_TRUE(ended);
}

TEST(AnimationState, HandlesReadAsNoneAfterEndAndAfterTheStateIsGone) {
    // Declared outside the inner block so that it outlives the state. A handle must notice that
    // its state is gone and read as none.
    TrackEntry kept;
    {
        AnimationState state(TestData());
        TrackEntry e = state.SetAnimation(0, "idle", true);
        kept = state.SetAnimation(1, "tap", true);
        EXPECT_EQ(e.AnimationName(), "idle");
        EXPECT_TRUE(e.Loop());
        EXPECT_EQ(e.Duration(), 1.0f);
        state.ClearTrack(0);
        EXPECT_TRUE(e) << "alive until its end callback has run";
        state.Update(0.1f);
        EXPECT_FALSE(e);
        EXPECT_EQ(e.AnimationName(), "");
        // A handle without an entry takes no handler and returns token 0.
        EXPECT_EQ(e.OnComplete([](TrackEntry) {}), 0u);
        EXPECT_EQ(state.LiveEntryCount(), 1u);
        // A new entry reusing the slot is not reached by the old handle.
        TrackEntry reused = state.SetAnimation(0, "wave", false);
        EXPECT_TRUE(reused);
        EXPECT_FALSE(e);
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
    EXPECT_EQ(kept.Track(), -1);
}

// The entry advances by stateScale * entryScale * seconds, and completes says whether that reaches
// the 0.5 s of tap. EntryHalf gives 0.45 s and is still running; EntryHalfLater gives 0.525 s and
// is done.
struct ScaleCase {
    const char* name;
    float stateScale, entryScale, seconds;
    bool completes;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class TimeScales : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScales, ScaleTheEntrysTime) {
    const auto& c = GetParam();
    AnimationState state(TestData());
    state.SetTimeScale(c.stateScale);
    TrackEntry e = state.SetAnimation(0, "tap", false);  // 0.5 s
    e.SetTimeScale(c.entryScale);
    // Stopping slightly short of the target keeps rounding from adding a step: 0.3 s must give six
    // steps, even if the six summed values fall just under 0.3.
    for (float t = 0; t < c.seconds - 1e-4f; t += 0.05f) state.Update(0.05f);
    EXPECT_EQ(e.IsComplete(), c.completes);
}

INSTANTIATE_TEST_SUITE_P(AnimationState, TimeScales,
                         ::testing::Values(ScaleCase{"Normal", 1, 1, 0.55f, true},
                                           ScaleCase{"NormalNotYet", 1, 1, 0.45f, false},
                                           ScaleCase{"StateDouble", 2, 1, 0.3f, true},
                                           ScaleCase{"EntryHalf", 1, 0.5f, 0.9f, false},
                                           ScaleCase{"EntryHalfLater", 1, 0.5f, 1.05f, true},
                                           ScaleCase{"EntryFrozen", 1, 0, 5, false},
                                           ScaleCase{"StatePaused", 0, 1, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationState, FrozenEntryStillEndsTheOneItReplaced) {
    AnimationState state(TestData());
    state.SetDefaultMix(0.2f);
    TrackEntry old = state.SetAnimation(0, "idle", true);
    state.Update(0.1f);
    TrackEntry frozen = state.SetAnimation(0, "wave", false);
    frozen.SetTimeScale(0);
    state.Update(0.1f);
    EXPECT_TRUE(old);
    // The mix runs on the state's time and not on that of the frozen entry: 0.1 + 0.15 s passes
    // the 0.2 s mix, so idle ends although the new entry never moves.
    state.Update(0.15f);
    EXPECT_FALSE(old);
    EXPECT_EQ(frozen.TrackTime(), 0);
}

TEST(AnimationState, LoopSetAtRunTime) {
    AnimationState state(TestData());
    TrackEntry e = state.SetAnimation(0, "tap", true);
    int completes = 0;
    e.OnComplete([&](TrackEntry) { ++completes; });
    state.Update(0.6f);  // one loop done, 0.1 into the second
    e.SetLoop(false);    // finishes the loop it is in, then holds
    state.Update(2.0f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(e.AnimationTime(), 0.5f);
    // Loop ends that went by while the entry held its last frame are not made up for; the next 0.5
    // s adds exactly one completion.
    e.SetLoop(true);
    state.Update(0.5f);
    EXPECT_EQ(completes, 3);
}

TEST(AnimationState, DisposeEndsEverythingAndRefusesMore) {
    AnimationState state(TestData());
    Recorder rec(state);
    state.SetAnimation(0, "idle", true);
    state.AddAnimation(0, "tap", false, 0);
    // Dispose delivers the outstanding callbacks itself, so the expected text holds no bar.
    // Afterwards the state hands out only empty handles.
    state.Dispose();
    EXPECT_EQ(rec.Text(), "start:idle interrupt:idle end:idle interrupt:tap end:tap");
    EXPECT_FALSE(state.SetAnimation(0, "idle", true));
    EXPECT_EQ(state.LiveEntryCount(), 0u);
}

TEST(AnimationState, NegativeTrackIsRefused) {
    LogCapture capture;
    AnimationState state(TestData());
    EXPECT_FALSE(state.SetAnimation(-1, "idle", true));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST(AnimationState, UpdateOfSevenTracksDoesNotAllocate) {
    AnimationState state(TestData());
    const char* names[] = {"idle", "tap", "wave", "idle", "tap", "wave", "zero"};
    int completes = 0;
    for (int t = 0; t < 7; ++t) {
        TrackEntry e = state.SetAnimation(t, names[t], true);
        e.OnComplete([&](TrackEntry) { ++completes; });
        e.OnEvent([&](TrackEntry, const AnimationEvent&) {});
    }
    for (int i = 0; i < 120; ++i) state.Update(1.0f / 60);  // warm up: every kind of callback has fired
    // Counting starts after 2 s of updates, by which time the longest loop, 1 s, has ended and the
    // events of tap have fired, so storage that grows on first use is not counted.
    anim_test::ArmAllocationCount(true);
    for (int i = 0; i < 600; ++i) state.Update(1.0f / 60);
    anim_test::ArmAllocationCount(false);
    EXPECT_EQ(anim_test::AllocationCount(), 0);
    // Guards against a run that allocates nothing because nothing fires. The "zero" track alone
    // completes once per update, 720 times in all.
    EXPECT_GT(completes, 600);
}

}  // namespace
