/*
 * Runs the routines of ActionsUtils on a host component and checks where the target stands after a
 * counted number of frames. Start performs a routine's first step at once and each engine frame
 * adds one more, which is what the frame counts and the values halfway rest on. Other tests
 * destroy the target or the host in the middle of a routine to see that it ends. The last ones
 * call plain helpers, for clip lengths, children, screen sizes and colliders, that need no
 * routine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Routine.h"
#include "toolkit/timing/ActionsUtils.h"

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Quaternion;
using engine::Routine;
using engine::RoutineHandle;
using engine::Routines;
using engine::Vector3;
using toolkit::ActionsUtils;

namespace {

// Has no behaviour of its own; it is there to own the routines, which stop when it is destroyed.
struct Host : engine::Component {};

class ActionsUtilsTest : public ::testing::Test {
protected:
    ActionsUtilsTest() {
        Engine::Reset();
        host = Object::Create("Host").AddComponent<Host>();
        target = Object::Create("Target");
        Engine::Frame();  // a frame behind us, so the frame time reads 1/60 s from the first step on
    }
    ~ActionsUtilsTest() override { Engine::Reset(); }

    // Frames run until the routine is over; -1 when it still runs after limit frames.
    static int FramesUntilDone(RoutineHandle routine, int limit = 600) {
        for (int frames = 0; frames <= limit; ++frames) {
            if (!Routines::IsRunning(routine)) return frames;
            Engine::Frame();
        }
        return -1;
    }

    // Folds the angle into the range around zero, so a turn to the other side reads as -15 and not
    // as 345; the shake test needs the sign.
    float ZAngle() const { return engine::math::DeltaAngle(0, target.transform().LocalEulerAngles().z); }

    engine::Ref<Host> host;
    Object target;
};

TEST_F(ActionsUtilsTest, TimedMembersEndExactlyOnTheirLastFrame) {
    // make builds the routine for a fresh object, so no case starts from where another one ended,
    // and atEnd compares exactly.
    struct Case {
        const char* name;
        std::function<Routine(Object)> make;
        std::function<bool(Object)> atEnd;
        int frames;
    };
    const Vector3 end{3, -2, 1};
    const Color blue{0, 0, 1, 1};
    const Case cases[] = {
        // The first step runs inside Start, one more at the end of each frame; sixty frame times
        // add up to just under 1 s in single precision, so a 61st step comes before the end value.
        {"MoveOverSeconds", [&](Object o) { return ActionsUtils::MoveOverSeconds(o, end, 1); },
         [&](Object o) { return o.transform().Position() == end; }, 61},
        {"ScaleOverSeconds", [&](Object o) { return ActionsUtils::ScaleOverSeconds(o, end, 0.5f); },
         [&](Object o) { return o.transform().LocalScale() == end; }, 30},
        {"ChangeColorOverTime",
         [&](Object o) { return ActionsUtils::ChangeColorOverTime(o, blue, 1); },
         [&](Object o) { return o.GetComponent<engine::SpriteRenderer>()->GetColor() == blue; }, 61},
        // 1 unit at 6 units a second: ten moves, the tenth end of frame finds it there.
        {"MoveOverSpeed", [&](Object o) { return ActionsUtils::MoveOverSpeed(o, {1, 0, 0}, 6); },
         [&](Object o) { return o.transform().Position() == Vector3{1, 0, 0}; }, 10},
    };
    for (const auto& c : cases) {
        Object o = Object::Create(c.name);
        // Only the colour case needs the renderer; the others simply carry it, which keeps the
        // loop the same for all.
        o.AddComponent<engine::SpriteRenderer>();
        RoutineHandle routine = Routines::Start(host.Get(), c.make(o));
        EXPECT_EQ(FramesUntilDone(routine), c.frames) << c.name;
        // Exact equality holds only if the routine sets the end value itself at the end; the last
        // interpolated step could be off by rounding.
        EXPECT_TRUE(c.atEnd(o)) << c.name;
    }
}

TEST_F(ActionsUtilsTest, MoveOverSecondsInterpolatesLinearly) {
    Routines::Start(host.Get(), ActionsUtils::MoveOverSeconds(target, {6, 0, 0}, 1));
    Engine::RunFrames(29);  // 30 steps: elapsed 29/60 s at the last
    EXPECT_NEAR(target.transform().Position().x, 6 * 29.0f / 60, 1e-4);
}

TEST_F(ActionsUtilsTest, ADurationOfZeroSetsTheEndAtOnce) {
    // With no time to fill, the end value is set inside Start, so it is checked before any frame
    // runs. The rotation below does the same for a negative duration.
    Routines::Start(host.Get(), ActionsUtils::MoveOverSeconds(target, {4, 5, 6}, 0));
    EXPECT_EQ(target.transform().Position(), (Vector3{4, 5, 6}));
    Routines::Start(host.Get(), ActionsUtils::RotateOverSeconds(target, 90, -1));
    EXPECT_NEAR(ZAngle(), 90, 1e-3);
}

TEST_F(ActionsUtilsTest, ATargetDestroyedHalfwayEndsTheRoutineWithoutTheEndValue) {
    engine::LogCapture log;
    auto moving = Routines::Start(host.Get(), ActionsUtils::MoveOverSeconds(target, {10, 0, 0}, 1));
    Object still = Object::Create("Still");
    // With speed 0 the object never gets nearer, so losing its target is the only thing that can
    // end this routine.
    auto waiting = Routines::Start(host.Get(), ActionsUtils::MoveOverSpeed(still, {1, 0, 0}, 0));
    Engine::RunFrames(30);
    EXPECT_TRUE(Routines::IsRunning(waiting));  // speed 0 never arrives
    Object::Destroy(target);
    Object::Destroy(still);
    // Gives both routines a step in which to notice that their objects are gone; they must then
    // stop without a warning.
    Engine::RunFrames(2);
    EXPECT_FALSE(Routines::IsRunning(moving));
    EXPECT_FALSE(Routines::IsRunning(waiting));
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
}

TEST_F(ActionsUtilsTest, AFadeOnlyLowersAlphaAndALaterRecolourStartsFromIt) {
    auto renderer = target.AddComponent<engine::SpriteRenderer>();
    renderer->SetColor({1, 0.5f, 0.25f, 1});
    auto fade = Routines::Start(host.Get(), ActionsUtils::FadeOverTime(renderer, 0, 0.25f));
    // Waits for the fade to finish, because the recolouring below must start from its final alpha
    // of 0.
    FramesUntilDone(fade);
    EXPECT_EQ(renderer->GetColor(), (Color{1, 0.5f, 0.25f, 0}));

    Routines::Start(host.Get(), ActionsUtils::ChangeColorOverTime(target, Color{0, 0, 0, 1}, 1));
    EXPECT_EQ(renderer->GetColor(), (Color{1, 0.5f, 0.25f, 0}));  // the first step sits on the start
    Engine::RunFrames(30);
    // Half the time has passed: alpha is on its way from 0 to 1 and red from 1 to 0, so both are
    // near 0.5. The tolerance is a little more than one step of 1/60.
    EXPECT_NEAR(renderer->GetColor().a, 0.5f, 0.02f);
    EXPECT_NEAR(renderer->GetColor().r, 0.5f, 0.02f);
}

TEST_F(ActionsUtilsTest, TheWrongAnswerShakeSwingsBothWaysAndEndsUpright) {
    auto shake = Routines::Start(host.Get(), ActionsUtils::ActionWrong(host.Get(), target));
    // Each starts at the opposite end of the range, so the first angle read replaces both.
    float highest = -180, lowest = 180;
    for (int frame = 0; frame < 60; ++frame) {
        Engine::Frame();
        highest = std::max(highest, ZAngle());
        lowest = std::min(lowest, ZAngle());
    }
    EXPECT_FALSE(Routines::IsRunning(shake));
    // The angle is read once a frame and can miss the very peak of 15 degrees, hence the wide
    // tolerance.
    EXPECT_NEAR(highest, 15, 1.5f);
    EXPECT_NEAR(lowest, -15, 1.5f);
    // Compared exactly: the shake has to end by restoring the upright rotation, not merely close
    // to it.
    EXPECT_EQ(target.transform().LocalRotation(), Quaternion::Identity());
}

TEST_F(ActionsUtilsTest, TheShakeDiesWithItsHost) {
    auto shake = Routines::Start(host.Get(), ActionsUtils::ActionWrong(host.Get(), target));
    // Three frames in, the first swing is still on its positive side.
    Engine::RunFrames(3);
    Object::Destroy(host->object());
    Engine::RunFrames(60);
    EXPECT_FALSE(Routines::IsRunning(shake));
    // A shake that had run on would have come back to 0 within these 60 frames, so a positive
    // angle shows that it stopped at once.
    EXPECT_GT(ZAngle(), 0);  // left where it was when the host went
}

TEST_F(ActionsUtilsTest, LookUps) {
    auto animator = target.AddComponent<engine::ClipAnimation>();
    auto clip = std::make_shared<engine::Clip>();
    clip->name = "release";
    clip->length = 1.25f;
    animator->AddClip(clip);
    EXPECT_FLOAT_EQ(ActionsUtils::AnimationTime(animator, "release"), 1.25f);
    // An unknown clip name gives a length of 0 instead of an error, so a wait based on it would be
    // no wait.
    EXPECT_EQ(ActionsUtils::AnimationTime(animator, "missing"), 0);

    Object first = Object::Create("First", target.transform());
    Object second = Object::Create("Second", target.transform());
    EXPECT_EQ(ActionsUtils::ChildrenOfSceneobject(target), (std::vector<Object>{first, second}));
}

TEST_F(ActionsUtilsTest, ScreenSizesInWorldUnits) {
    engine::Screen::SetSize(1920, 1080);
    auto camera = Object::Create("Camera").AddComponent<engine::Camera>();
    // The helpers work with the main camera, which is found by this tag.
    camera->object().SetTag(engine::Camera::kMainTag);
    // The camera sits at the origin, so these are half extents: 1920 x 1080 pixels at 100 to a
    // unit make 19.2 x 10.8, and half of that is 9.6 x 5.4.
    EXPECT_NEAR(ActionsUtils::GetScreenSizeInWorld().x, 9.6f, 1e-4);
    EXPECT_NEAR(ActionsUtils::GetScreenSizeInWorld().y, 5.4f, 1e-4);
    EXPECT_NEAR(ActionsUtils::getScreenSizeInPoints(0.5f).x, 0, 1e-4);
    Vector3 point = ActionsUtils::GetScreenSizeInWorldPoint(0.5f, 0.5f);
    EXPECT_NEAR(point.x, 9.6f, 1e-4);
    EXPECT_NEAR(point.y, 2.7f, 1e-4);
}

TEST_F(ActionsUtilsTest, AnObjectIsInAColliderOnlyWhenThatColliderIsFirstAtItsPlace) {
    Object box = Object::Create("Box");
    box.AddComponent<engine::BoxCollider>();
    Object bare = Object::Create("Bare");
    // Collider queries see new positions only after this, so it is repeated after the move below.
    engine::Physics::SyncTransforms();
    // Both objects are at the origin and the target has no collider, so the box is the first one
    // found at the target's place.
    EXPECT_TRUE(ActionsUtils::IsObjectInCollider(target, box));
    target.transform().SetPosition({5, 5, 0});
    engine::Physics::SyncTransforms();
    EXPECT_FALSE(ActionsUtils::IsObjectInCollider(target, box));
    // Nothing there and no collider on the other side is not "inside".
    EXPECT_FALSE(ActionsUtils::IsObjectInCollider(target, bare));
}

}  // namespace
