/*
 * Tests single tweens from creation to their end: the values they write, their timing, callbacks,
 * handles and targets. The tests share one pattern: make an object or a local variable, start a
 * tween on it, run a counted number of frames and compare. A frame is a sixtieth of a second, and
 * a tween doesn't advance in the frame it was made in, which is why kMadeFrame is added to the
 * first count. Where a test loops over a table of cases, it resets the engine between them so that
 * no tween or object carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::kMadeFrame;
using testing::Painted;

class TweenTest : public testing::TweenFixture {};

// One kind of tween: make starts it on the given transform or component, and check compares the
// final state.
struct EndCase {
    const char* name;
    std::function<Tween(Transform, Ref<Painted>)> make;
    std::function<void(Transform, const Painted&)> check;
};

// The object sits at local (1, 2, 3) under a parent at (10, 0, 0), so local and world differ.
TEST_F(TweenTest, EveryKindEndsExactlyOnItsValue) {
    // The object starts at world (11, 2, 3). A world move of x to 4 therefore ends at (4, 2, 3),
    // while a local move to (4, 5, 6) ends at world (14, 5, 6). The cases for a single axis also
    // show that the other axes keep their values, and the fades that red, green and blue do.
    const std::vector<EndCase> cases = {
        {"Move", [](Transform t, auto) { return Tweens::Move(t, {4, 5, 6}, 0.5f); },
         [](Transform t, auto&) { ExpectNear(t.Position(), {4, 5, 6}); }},
        {"MoveX", [](Transform t, auto) { return Tweens::MoveX(t, 4, 0.5f); },
         [](Transform t, auto&) { ExpectNear(t.Position(), {4, 2, 3}); }},
        {"MoveY", [](Transform t, auto) { return Tweens::MoveY(t, 4, 0.5f); },
         [](Transform t, auto&) { ExpectNear(t.Position(), {11, 4, 3}); }},
        {"MoveLocal", [](Transform t, auto) { return Tweens::MoveLocal(t, {4, 5, 6}, 0.5f); },
         [](Transform t, auto&) { ExpectNear(t.Position(), {14, 5, 6}); }},
        {"MoveLocalX", [](Transform t, auto) { return Tweens::MoveLocalX(t, 4, 0.5f); },
         [](Transform t, auto&) { ExpectNear(t.LocalPosition(), {4, 2, 3}); }},
        {"MoveLocalY", [](Transform t, auto) { return Tweens::MoveLocalY(t, 4, 0.5f); },
         [](Transform t, auto&) { ExpectNear(t.LocalPosition(), {1, 4, 3}); }},
        {"Jump", [](Transform t, auto) { return Tweens::Jump(t, {4, 5, 6}, 3, 2, 0.5f); },
         [](Transform t, auto&) { ExpectNear(t.Position(), {4, 5, 6}); }},
        {"JumpLocal", [](Transform t, auto) { return Tweens::JumpLocal(t, {4, 5, 6}, 3, 2, 0.5f); },
         [](Transform t, auto&) { ExpectNear(t.LocalPosition(), {4, 5, 6}); }},
        {"RotateLocal", [](Transform t, auto) { return Tweens::RotateLocal(t, 90, 0.5f); },
         [](Transform t, auto&) { EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-3); }},
        {"Scale", [](Transform t, auto) { return Tweens::Scale(t, 2.0f, 0.5f); },
         [](Transform t, auto&) { ExpectNear(t.LocalScale(), {2, 2, 2}); }},
        {"ScaleVector", [](Transform t, auto) { return Tweens::Scale(t, Vector3{-1, 3, 0}, 0.5f); },
         [](Transform t, auto&) { ExpectNear(t.LocalScale(), {-1, 3, 0}); }},
        {"Color", [](Transform, Ref<Painted> p) { return Tweens::Color(p, {0.2f, 0.4f, 0.6f, 0.8f}, 0.5f); },
         [](Transform, const Painted& p) { EXPECT_EQ(p.color, (Color{0.2f, 0.4f, 0.6f, 0.8f})); }},
        {"Fade", [](Transform, Ref<Painted> p) { return Tweens::Fade(p, 0.25f, 0.5f); },
         [](Transform, const Painted& p) { EXPECT_EQ(p.color, (Color{1, 1, 1, 0.25f})); }},
        {"FadeGetterSetter",
         [](Transform, Ref<Painted> p) {
             // The closures hold references to the component, and SetTarget ties the tween to it,
             // since a getter and setter alone don't tell the tween whom it belongs to.
             return Tweens::Fade([p] { return p->color; }, [p](Color c) { p->color = c; }, 0, 0.5f).SetTarget(p);
         },
         [](Transform, const Painted& p) { EXPECT_EQ(p.color, (Color{1, 1, 1, 0})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        auto parent = Object::Create("parent");
        parent.transform().SetPosition({10, 0, 0});
        auto o = Object::Create("o", parent.transform());
        o.transform().SetLocalPosition({1, 2, 3});
        auto painted = o.AddComponent<Painted>();
        int completed = 0;
        Tween tween = c.make(o.transform(), painted).OnComplete([&] { ++completed; });
        // Half a second is 30 frames. The tween must still be active after 29 and finished after
        // the next one, with its end value written and its callback called once.
        Engine::RunFrames(kMadeFrame + 29);
        EXPECT_TRUE(tween.IsActive());
        Engine::RunFrames(1);
        c.check(o.transform(), *painted);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, GetterSetterTweensOfEveryValueType) {
    float f = 0;
    Vector2 v2;
    Vector3 v3;
    Color color = Color::Black();
    Tweens::To([&] { return f; }, [&](float v) { f = v; }, 2, 0.5f);
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{1, -1}, 0.5f);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{1, 2, 3}, 0.5f);
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0, 0}, 0.5f);
    Engine::RunFrames(kMadeFrame + 15);
    // These tweens use the default ease, so the middle is only checked to lie strictly between the
    // ends. The end values are compared exactly.
    EXPECT_GT(f, 0.0f);
    EXPECT_LT(f, 2.0f);
    Engine::RunFrames(15);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(v2, (Vector2{1, -1}));
    EXPECT_EQ(v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(color, (Color{1, 0.5f, 0, 0}));
}

TEST_F(TweenTest, DelayHoldsTheStartUntilItEnds) {
    auto t = Object::Create("o").transform();
    int completed = 0;
    Tweens::MoveX(t, 5, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // The delay lasts 30 frames, and this stops halfway through it.
    Engine::RunFrames(kMadeFrame + 15);
    EXPECT_EQ(t.Position().x, 0.0f);
    // Moved during the delay: the tween starts from where the object is when the delay ends.
    t.SetPosition({1, 0, 0});
    // The delay is now just over, and x is still the new start value, 1.
    Engine::RunFrames(15);
    EXPECT_NEAR(t.Position().x, 1.0f, 1e-4f);
    // Halfway through the motion from 1 to 5 gives 3.
    Engine::RunFrames(15);
    EXPECT_NEAR(t.Position().x, 3.0f, 1e-3f);
    // Delay and motion take 60 frames together, and this is the 59th, so the completion is still
    // one frame away.
    Engine::RunFrames(14);
    EXPECT_EQ(completed, 0);
    Engine::RunFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t.Position().x, 5.0f);
}

TEST_F(TweenTest, RelativeMovesAddToTheStart) {
    auto t = Object::Create("o").transform();
    t.SetPosition({1, 1, 0});
    Tweens::MoveX(t, 2, 0.5f).SetRelative();
    Engine::RunFrames(kMadeFrame + 30);
    // The start 1 plus the change 2; an absolute move would have ended at 2.
    EXPECT_EQ(t.Position().x, 3.0f);
    // Two relative moves at once add up.
    Tweens::MoveY(t, 1, 0.5f).SetRelative();
    Tweens::MoveY(t, 1, 0.5f).SetRelative();
    Engine::RunFrames(kMadeFrame + 30);
    // From 1, both changes of 1 lead to 3. If each tween wrote its own start plus its change, they
    // would overwrite each other and end at 2.
    EXPECT_NEAR(t.Position().y, 3.0f, 1e-3f);
    // A zero-length relative move is written at once, relative to where it was.
    Tweens::MoveX(t, 2, 0).SetRelative();
    // No frame has run since the call, so 3 + 2 must have been written during it.
    EXPECT_EQ(t.Position().x, 5.0f);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<float> quarterInto;  // x a quarter into each loop
    float final;
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    // At a quarter of a loop, Restart is at 0.25 again, and a returning Yoyo loop is at 0.75. Each
    // Incremental loop begins where the last one ended, so it reads 0.25, 1.25 and 2.25 and ends
    // at 3. With an even number of loops Yoyo finishes at its start, 0.
    const std::vector<LoopCase> cases = {
        {"Restart", LoopType::Restart, 3, {0.25f, 0.25f, 0.25f}, 1},
        {"Yoyo", LoopType::Yoyo, 3, {0.25f, 0.75f, 0.25f}, 1},
        {"YoyoEven", LoopType::Yoyo, 2, {0.25f, 0.75f}, 0},
        {"Incremental", LoopType::Incremental, 3, {0.25f, 1.25f, 2.25f}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        auto t = Object::Create("o").transform();
        int steps = 0, completed = 0;
        Tweens::MoveX(t, 1, 0.6f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] {
                ++completed;
                EXPECT_EQ(steps, c.loops);  // the last step comes before the completion
            });
        Engine::RunFrames(kMadeFrame);
        for (int loop = 0; loop < c.loops; ++loop) {
            // A loop of 0.6 is 36 frames: 9 to reach the quarter and 27 to finish. The step count
            // checked in between equals the number of loops already finished.
            Engine::RunFrames(9);
            EXPECT_NEAR(t.Position().x, c.quarterInto[loop], 1e-3f) << "loop " << loop;
            EXPECT_EQ(steps, loop);
            Engine::RunFrames(27);
        }
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completed, 1);
        EXPECT_NEAR(t.Position().x, c.final, 1e-4f);
    }
}

TEST_F(TweenTest, CompleteEndsAnEndlessLoopAfterItsCurrentLoop) {
    auto t = Object::Create("o").transform();
    int steps = 0, completed = 0;
    Tween tween = Tweens::MoveX(t, 1, 0.5f)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completed; });
    Engine::RunFrames(kMadeFrame + 45);  // in the second loop, on the way back
    EXPECT_EQ(steps, 1);
    // An endless tween has no last loop to jump to, so Complete finishes the one it is in. That
    // loop runs backwards here, so x ends at 0, and it counts as one more step before the
    // completion callback.
    tween.Complete();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t.Position().x, 0.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "stop");
        Engine::Reset();
        auto t = Object::Create("o").transform();
        int completed = 0;
        Tween tween = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        Engine::RunFrames(kMadeFrame + 30);
        tween.Kill(complete);
        EXPECT_FALSE(tween.IsActive());
        float x = t.Position().x;
        // Half of the second has passed, so a plain kill leaves x at 0.5, while completing moves
        // it to 1 first.
        EXPECT_NEAR(x, complete ? 1.0f : 0.5f, 1e-3f);
        EXPECT_EQ(completed, complete ? 1 : 0);
        // Long enough to pass the original end of the tween, which would show a late write or
        // callback.
        Engine::RunFrames(40);
        EXPECT_EQ(t.Position().x, x);
        EXPECT_EQ(completed, complete ? 1 : 0);
        tween.Kill(true);  // a dead handle does nothing
        EXPECT_EQ(completed, complete ? 1 : 0);
    }
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    auto a = Object::Create("a");
    auto b = Object::Create("b");
    auto painted = a.AddComponent<Painted>();
    int bDone = 0;
    Tween moveA = Tweens::MoveX(a.transform(), 1, 1);
    Tween scaleA = Tweens::Scale(a.transform(), 2.0f, 1);
    Tween fadeA = Tweens::Fade(painted, 0, 1);  // targets the component, not the object
    Tweens::MoveX(b.transform(), 1, 1).OnComplete([&] { ++bDone; });
    Engine::RunFrames(kMadeFrame + 10);

    // The count covers the move and the scale, which were made on the object's transform. The
    // object itself stands for the same target, but its components are separate ones, so the fade
    // goes on.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(scaleA.IsActive());
    EXPECT_TRUE(fadeA.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(b));
    EXPECT_FALSE(Tweens::IsTweening(a));

    // Completing by target works through the transform as well, and it writes the end value and
    // calls the callback without a frame being run.
    EXPECT_EQ(Tweens::Complete(b.transform()), 1);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(b.transform().Position().x, 1.0f);
    EXPECT_EQ(Tweens::Kill(painted), 1);
    // The completed tween is gone too, so nothing is left over from the four.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensDieQuietlyWithTheirTarget) {
    auto o = Object::Create("o");
    auto painted = o.AddComponent<Painted>();
    Painted* raw = painted.Get();
    int calls = 0;
    std::vector<Tween> tweens = {
        Tweens::MoveX(o.transform(), 5, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }),
        Tweens::Color(painted, Color::Black(), 1).OnComplete([&] { ++calls; }),
        // Raw pointers in the getter and setter: only the target keeps them safe.
        Tweens::To([raw] { return raw->color.r; }, [raw](float v) { raw->color.r = v; }, 0.0f, 1)
            .SetTarget(painted)
            .OnComplete([&] { ++calls; }),
        Tweens::CreateSequence().Append(Tweens::MoveY(o.transform(), 5, 1)).SetTarget(o).OnComplete([&] { ++calls; }),
    };
    Engine::RunFrames(kMadeFrame + 10);
    Object::Destroy(o);
    Engine::RunFrames(1);  // still alive during this frame; gone at its end
    // Update callbacks may still have run in the frame of the destruction, so the count is taken
    // after it. From here on it must not change.
    int before = calls;
    // The tweens had about 50 frames to go, so 90 would reveal a completion that still fired.
    Engine::RunFrames(90);
    EXPECT_EQ(calls, before);
    for (const Tween& t : tweens) EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, GetterSetterTweenGivenItsOwnerDiesWithIt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the outer lambdas capture nothing and get
        // the component as an argument.
        Tween (*make)(Painted* raw);
    };
    // Raw pointers in the getter and setter: the owner given as the target keeps them safe.
    const Case cases[] = {
        {"component", [](Painted* raw) {
             return Tweens::To(raw, [raw] { return raw->color.r; }, [raw](float v) { raw->color.r = v; }, 0.0f, 1);
         }},
        {"ref", [](Painted* raw) {
             return Tweens::To(RefTo(raw), [raw] { return raw->color.g; }, [raw](float v) { raw->color.g = v; }, 0.0f, 1);
         }},
        {"object", [](Painted* raw) {
             return Tweens::To(raw->object(), [raw] { return raw->color.b; }, [raw](float v) { raw->color.b = v; }, 0.0f,
                               1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = Object::Create("o");
        auto painted = o.AddComponent<Painted>();
        Tween tween = c.make(painted.Get());
        Engine::RunFrames(kMadeFrame + 10);
        EXPECT_TRUE(tween.IsActive());
        Object::Destroy(o);
        // Runs well past the destruction. A tween still alive would go on calling its getter and
        // setter with a pointer to a component that is gone.
        Engine::RunFrames(30);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        Engine::Reset();
    }
}

TEST_F(TweenTest, TweenOfADestroyedComponentDiesWhileItsObjectLives) {
    auto o = Object::Create("o");
    auto painted = o.AddComponent<Painted>();
    Tween move = Tweens::MoveX(o.transform(), 5, 1);
    Tween fade = Tweens::Fade(painted, 0, 1);
    Engine::RunFrames(kMadeFrame + 5);
    // Only the component is destroyed. The fade targets it and ends, while the move targets the
    // transform of the object, which lives on.
    Object::Destroy(painted);
    Engine::RunFrames(2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(move.IsActive());
}

// Makes a zero-length tween when it starts and records when that completes.
class MakesZeroLengthTween : public Component {
public:
    float xRightAfter = 0;
    // -1 stands for not yet happened, as no frame has that number.
    int64_t madeFrame = -1, completedFrame = -1;
    void Start() override {
        madeFrame = Time::FrameCount();
        Tweens::MoveX(transform(), 7, 0).OnComplete([this] { completedFrame = Time::FrameCount(); });
        // Read in the same call that made the tween, to show that the value doesn't wait for a
        // frame.
        xRightAfter = transform().Position().x;
    }
};

TEST_F(TweenTest, ZeroDurationWritesAtOnceAndCompletesOnALaterFrame) {
    auto maker = Object::Create("o").AddComponent<MakesZeroLengthTween>();
    // Start runs in this frame and makes the tween. The completion must not come before the next
    // frame, which gives the caller time to attach callbacks.
    Engine::RunFrames(1);
    EXPECT_EQ(maker->xRightAfter, 7.0f);
    EXPECT_EQ(maker->completedFrame, -1);
    Engine::RunFrames(1);
    EXPECT_EQ(maker->completedFrame, maker->madeFrame + 1);
}

TEST_F(TweenTest, ZeroDurationGivenADelayWaitsForIt) {
    auto t = Object::Create("o").transform();
    Tweens::MoveX(t, 7, 0).SetDelay(0.25f);
    EXPECT_EQ(t.Position().x, 0.0f);  // the value written at creation is taken back
    // The delay of 0.25 is 15 frames, so after 14 the value must still be the old one.
    Engine::RunFrames(kMadeFrame + 14);
    EXPECT_EQ(t.Position().x, 0.0f);
    Engine::RunFrames(1);
    EXPECT_EQ(t.Position().x, 7.0f);
}

// A rotation case with its expected angle at half time and at the end. The end angle alone can't
// tell a full turn from none, so the signed total is checked as well.
struct RotationCase {
    const char* name;
    float start, target;
    RotateMode mode;
    float middle, end;  // angles, read modulo 360
    float turned;       // signed degrees turned in all
};

TEST_F(TweenTest, RotationShortestAndBeyond360) {
    // From 0 to 270 the shortest way is -90, so half time is at -45, read as 315. From 10 to 350,
    // Beyond360 turns the full +340 and passes 10 + 170 = 180 on the way.
    const std::vector<RotationCase> cases = {
        {"ShortestBack", 0, 270, RotateMode::Shortest, 315, 270, -90},
        {"ShortestThroughZero", 350, 10, RotateMode::Shortest, 0, 10, 20},
        {"ShortestFullTurnIsNone", 0, -360, RotateMode::Shortest, 0, 0, 0},
        {"Beyond360FullTurn", 0, -360, RotateMode::Beyond360, 180, 0, -360},
        {"Beyond360LongWay", 10, 350, RotateMode::Beyond360, 180, 350, 340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        auto t = Object::Create("o").transform();
        t.SetLocalEulerAngles({0, 0, c.start});
        Tweens::RotateLocal(t, c.target, 1, c.mode).SetEase(Ease::Linear);
        float previous = t.LocalEulerAngles().z, turned = 0;
        for (int frame = 0; frame < kMadeFrame + 60; ++frame) {
            Engine::RunFrames(1);
            float now = t.LocalEulerAngles().z;
            // The angle jumps when it wraps, so the turn is summed from signed differences between
            // frames. This works because a frame turns at most 360 / 60 = 6 degrees, far below the
            // 180 where the direction would become unclear.
            float step = math::DeltaAngle(previous, now);
            if (c.turned != 0) {
                // The product is negative when the step goes against the expected direction,
                // whichever sign that has. A small allowance covers rounding.
                EXPECT_GE(step * c.turned, -1e-3f) << "turned back at frame " << frame;
            }
            turned += step;
            previous = now;
            if (frame == kMadeFrame + 29) {
                EXPECT_NEAR(math::DeltaAngle(now, c.middle), 0, 1e-2);
            }
        }
        EXPECT_NEAR(math::DeltaAngle(t.LocalEulerAngles().z, c.end), 0, 1e-3);
        EXPECT_NEAR(turned, c.turned, 1e-2);
    }
}

// The lobby clock: to a + 180, then to a - 360, one after the other, must be one full turn.
TEST_F(TweenTest, HalfTurnThenFullTurnBackKeepsOneDirection) {
    auto t = Object::Create("hand").transform();
    const float a = 30;
    t.SetLocalEulerAngles({0, 0, a});
    // Starting at 30, the targets are 210 and -330, the latter being 30 again. Each leg is exactly
    // half a turn, a tie between the two directions, and both have to be resolved to -180. If they
    // went opposite ways, the total would be 0 instead of -360.
    Tweens::CreateSequence()
        .Append(Tweens::RotateLocal(t, a + 180, 1).SetEase(Ease::Linear))
        .Append(Tweens::RotateLocal(t, a - 360, 1).SetEase(Ease::Linear));
    float previous = a, turned = 0;
    for (int frame = 0; frame < kMadeFrame + 120; ++frame) {
        Engine::RunFrames(1);
        float now = t.LocalEulerAngles().z;
        float step = math::DeltaAngle(previous, now);
        // A positive step means that the hand turned back.
        EXPECT_LE(step, 1e-3f) << "frame " << frame;
        turned += step;
        previous = now;
    }
    EXPECT_NEAR(turned, -360, 1e-2);
    EXPECT_NEAR(math::DeltaAngle(t.LocalEulerAngles().z, a), 0, 1e-3);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    auto t = Object::Create("o").transform();
    int completed = 0;
    Tween tween = Tweens::MoveX(t, 10, 5).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // The duration follows from the start value, so it is read after the tween has begun to run:
    // 10 units at 5 a second take 2 seconds.
    Engine::RunFrames(kMadeFrame + 1);
    EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
    Engine::RunFrames(118);
    EXPECT_EQ(completed, 0);
    // One frame and 118 more make 119 of 120, so x is just short of 10.
    EXPECT_NEAR(t.Position().x, 10.0f * 119 / 120, 1e-3f);
    Engine::RunFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t.Position().x, 10.0f);
}

TEST_F(TweenTest, ScaledUnscaledAndOwnTimeScale) {
    Time::SetTimeScale(0.5f);
    auto a = Object::Create("a").transform();
    auto b = Object::Create("b").transform();
    auto c = Object::Create("c").transform();
    Tweens::MoveX(a, 1, 1).SetEase(Ease::Linear);
    Tweens::MoveX(b, 1, 1).SetEase(Ease::Linear).SetUnscaled();
    Tweens::MoveX(c, 1, 1).SetEase(Ease::Linear).SetTimeScale(3);
    // Thirty frames are half a second of unscaled time. The first tween sees half of that, 0.25,
    // and the second ignores the scale and reaches 0.5. The third multiplies both scales: 0.5 *
    // 0.5 * 3 = 0.75.
    Engine::RunFrames(kMadeFrame + 30);
    EXPECT_NEAR(a.Position().x, 0.25f, 1e-3f);
    EXPECT_NEAR(b.Position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(c.Position().x, 0.75f, 1e-3f);
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    auto t = Object::Create("o").transform();
    Tween tween = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear);
    Engine::RunFrames(kMadeFrame + 15);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Engine::RunFrames(30);
    // Still the value from before the pause, a quarter of the way, although 30 more frames have
    // run.
    EXPECT_NEAR(t.Position().x, 0.25f, 1e-3f);
    tween.Play();
    Engine::RunFrames(15);
    // The paused frames don't count: 15 before and 15 after give half of the second.
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, DefaultEaseIsSettableAndResets) {
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
    Tweens::SetDefaultEase(Ease::Linear);
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1);
    Engine::RunFrames(kMadeFrame + 30);
    // Linear gives 0.5 at half time, where OutQuad would give 0.75, so the tween did take the
    // changed default.
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    Engine::Reset();
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
}

TEST_F(TweenTest, AuthoredCurveEases) {
    float v = 0;
    // Holds at 0 for the first half, then rises straight to 1.
    Curve curve({{0, 0, 0, 0}, {0.5f, 0, 0, 2}, {1, 1, 2, 2}});
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1).SetEase(curve);
    Engine::RunFrames(kMadeFrame + 15);
    EXPECT_NEAR(v, 0.0f, 1e-3f);
    // Brings the time to 0.75. The curve rises from 0 at 0.5 with slope 2, so it gives 0.5, and
    // the value is half of 10.
    Engine::RunFrames(30);
    EXPECT_NEAR(v, 5.0f, 1e-2f);
}

TEST_F(TweenTest, JumpHopsOverTheLine) {
    auto t = Object::Create("o").transform();
    // Two hops in one second take 30 frames each, with the top in the middle of each hop. Linear
    // ease makes x follow the time, so a quarter of the way it is 1.
    Tweens::Jump(t, {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    Engine::RunFrames(kMadeFrame + 15);
    ExpectNear(t.Position(), {1, 2, 0}, 1e-3f);  // top of the first hop
    Engine::RunFrames(15);
    ExpectNear(t.Position(), {2, 0, 0}, 1e-3f);  // between hops
    Engine::RunFrames(30);
    ExpectNear(t.Position(), {4, 0, 0});
}

TEST_F(TweenTest, FailingCallbackIsLoggedAndGoesNoFurther) {
    LogCapture log;
    // The error is expected, so it is kept off the console; the capture still receives it. The
    // console is turned on again before the checks.
    Log::SetConsoleEnabled(false);
    auto t = Object::Create("o").transform();
    int other = 0;
    Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("boom"); });
    Tweens::MoveX(t, 1, 0.1f).OnComplete([&] { ++other; });
    // Both tweens end in this sixth running frame. The exception from the first must not leave the
    // frame loop or keep the second from completing.
    Engine::RunFrames(kMadeFrame + 6);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(log.ContainsPart("boom"));
    EXPECT_EQ(other, 1);
}

TEST_F(TweenTest, DeadTransformGivesNoTween) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    // An empty transform yields an inactive handle and one warning. Callbacks can still be chained
    // onto that handle, so callers need no check of their own.
    Tween tween = Tweens::MoveX(Transform{}, 1, 1).OnComplete([] {});
    Log::SetConsoleEnabled(true);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
