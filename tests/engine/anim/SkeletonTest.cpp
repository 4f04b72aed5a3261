/*
 * Exercises the skeleton components inside the running engine: bone placement, animation tracks
 * and their callbacks, visibility modes, slots and skins, and teardown during callbacks. The tests
 * create an object, give it the shared test data, set animations on numbered tracks and step the
 * engine by whole frames before reading the pose or the callback log. Timings rest on a frame of
 * 1/60 s, with "wave" lasting 1 s and "tap" 0.5 s. Callbacks arrive while the engine steps or on
 * Refresh, so checks on them come after one of the two.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AnimTestData.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/UiSkeleton.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using namespace engine;
using anim_test::TestData;

namespace {

// Resets the engine on both sides of a test, so that objects and scenes neither leak in from an
// earlier test nor out to a later one.
class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // An empty parent Transform tests false, and the object is then created without a parent. The
    // data is handed over directly, so these tests do not depend on an asset path.
    Ref<Skeleton> Make(const char* name = "character", Transform parent = {}) {
        Object o = parent ? Object::Create(name, parent) : Object::Create(name);
        auto s = o.AddComponent<Skeleton>();
        s->SetData(TestData());
        return s;
    }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// One transform set-up and the world position it should give the hand bone. Position, rotation and
// scale are local to a parent that is itself only turned.
struct PlacementCase {
    const char* name;
    Vector3 position;
    float rotationZ;
    Vector3 scale;
    float parentRotationZ;
    Vector3 expectedHand;  // the hand bone sits at (1, 1) in skeleton space
};
// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class BoneWorldPosition : public SkeletonTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(BoneWorldPosition, FollowsTheObjectsTransform) {
    const auto& c = GetParam();
    Object parent = Object::Create("parent");
    parent.transform().SetEulerAngles({0, 0, c.parentRotationZ});
    auto s = Make("character", parent.transform());
    Transform t = s->transform();
    t.SetLocalPosition(c.position);
    t.SetLocalEulerAngles({0, 0, c.rotationZ});
    t.SetLocalScale(c.scale);
    int hand = s->FindBone("hand");
    ASSERT_GE(hand, 0);
    // The skeleton-space position is the same in all cases; only the world position follows the
    // transform.
    ExpectNear(s->BonePosition(hand), {1, 1, 0});
    ExpectNear(s->BoneWorldPosition(hand), c.expectedHand);
}

// Scale applies first, then rotation, then position, then the parent. MirroredAndScaled takes the
// hand from (1, 1) to (-2, 2) and moves it by 1 to (-1, 2). UnderTurnedParent moves it to (3, 1),
// and the parent's half turn makes that (-3, -1).
INSTANTIATE_TEST_SUITE_P(
    Skeleton, BoneWorldPosition,
    ::testing::Values(PlacementCase{"Identity", {0, 0, 0}, 0, {1, 1, 1}, 0, {1, 1, 0}},
                      PlacementCase{"Moved", {10, 5, -2}, 0, {1, 1, 1}, 0, {11, 6, -2}},
                      PlacementCase{"Turned", {0, 0, 0}, 90, {1, 1, 1}, 0, {-1, 1, 0}},
                      PlacementCase{"MirroredAndScaled", {1, 0, 0}, 0, {-2, 2, 1}, 0, {-1, 2, 0}},
                      PlacementCase{"UnderTurnedParent", {2, 0, 0}, 0, {1, 1, 1}, 180, {-3, -1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonTest, AnimationKeysMoveBonesInTheFrameLoop) {
    auto s = Make();
    int arm = s->FindBone("arm"), hand = s->FindBone("hand");
    EXPECT_NEAR(s->BoneRotationX(arm), 0, 1e-4f);
    // The bone's Y axis lies a quarter turn ahead of its X axis, so the two angles stay 90 apart
    // as the arm turns.
    EXPECT_NEAR(s->BoneRotationY(arm), 90, 1e-4f);
    s->SetAnimation(0, "wave", false);  // arm 0 -> 90 degrees over 1 s
    // 30 frames are half of the 1 s animation, so the arm should be halfway, at 45 degrees. The
    // wider tolerance allows for a small timing offset.
    Engine::RunFrames(30);
    EXPECT_NEAR(s->BoneRotationX(arm), 45, 0.5f);
    EXPECT_NEAR(s->BoneRotationY(arm), 135, 0.5f);
    Engine::RunFrames(40);  // held on the last frame
    EXPECT_NEAR(s->BoneRotationX(arm), 90, 1e-3f);
    // A quarter turn about (0, 1) carries the hand from (1, 1) to (0, 2), which shows that the
    // child bone follows the arm.
    ExpectNear(s->BonePosition(hand), {0, 2, 0});
    s->ClearTracks();
    // The pose is read only after another frame, which is when the cleared tracks show in the
    // bones.
    Engine::Frame();
    ExpectNear(s->BonePosition(hand), {1, 1, 0});  // back to the setup pose
}

TEST_F(SkeletonTest, AnimationSetInAnUpdateStartsInThatFrameAndCompletesOnTime) {
    auto s = Make();
    std::vector<std::string> log;
    s->State().Started().Add([&](TrackEntry e) { log.push_back("start:" + e.AnimationName()); });
    s->State().Completed().Add([&](TrackEntry e) { log.push_back("complete:" + e.AnimationName()); });
    s->SetAnimation(3, "tap", false);  // 0.5 s
    Engine::Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"start:tap"}));
    // This makes 29 frames, about 0.483 s and short of the 0.5 s clip, so only the start is
    // logged. Two more frames take it past the end.
    Engine::RunFrames(28);
    EXPECT_EQ(log.size(), 1u);
    Engine::RunFrames(2);
    EXPECT_EQ(log.back(), "complete:tap");
    // A finished entry that does not loop stays on its track, so it still supplies the label.
    EXPECT_EQ(s->Label(), "tap");
}

TEST_F(SkeletonTest, DestroyingTheObjectFromACallbackEndsItsEntries) {
    auto s = Make();
    Object o = s->object();
    TrackEntry body = s->SetAnimation(3, "tap", false);
    TrackEntry hand = s->SetAnimation(1, "idle", true);
    std::vector<std::string> log;
    // The object handle is captured by value, so the callback has its own copy to destroy through.
    body.OnComplete([&, o](TrackEntry) {
        Object::Destroy(o);
        log.push_back("complete");
    });
    body.OnEnd([&](TrackEntry) { log.push_back("end:tap"); });
    hand.OnEnd([&](TrackEntry) { log.push_back("end:idle"); });
    // 31 frames are just over 0.5 s, enough for "tap" to complete and the destruction it asks for
    // to be carried out.
    Engine::RunFrames(31);
    // Destruction ends the entries in track order, not in the order they were set: "idle" on track
    // 1 comes before "tap" on track 3. Both ends follow the complete callback that caused them.
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "end:idle", "end:tap"}));
    EXPECT_FALSE(o);
    EXPECT_FALSE(s);
    // The entry handle also turns false, so code holding one can tell that its animation is gone.
    EXPECT_FALSE(body);
    // Further frames show that nothing left in the update loop still reaches for the destroyed
    // skeleton.
    Engine::RunFrames(2);
}

TEST_F(SkeletonTest, ImmediateDestructionInsideACallbackIsSafe) {
    auto first = Make("first");
    auto second = Make("second");
    int ends = 0, secondUpdates = 0;
    TrackEntry e = first->SetAnimation(0, "tap", false);
    // Unlike Object::Destroy in the test above, the scene goes at once, in the middle of callback
    // delivery. The update must therefore not touch either skeleton again once this returns.
    e.OnComplete([&](TrackEntry) {
        // Frees both skeletons while the first one's callbacks are being delivered.
        World::DestroySceneNow(first->object().GetScene().Handle());
    });
    e.OnEnd([&](TrackEntry) { ++ends; });
    second->SetAnimation(0, "idle", true).OnEnd([&](TrackEntry) { ++ends; });
    second->State().Completed().Add([&](TrackEntry) { ++secondUpdates; });
    Engine::RunFrames(40);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // Both entries still get their end callback, including the one whose own complete callback
    // destroyed the scene.
    EXPECT_EQ(ends, 2);
    // The second skeleton's looping entry must not report a completed round after its skeleton has
    // been freed.
    EXPECT_EQ(secondUpdates, 0);
}

TEST_F(SkeletonTest, CallbacksMaySetAnimationsWhileTheObjectIsBeingDestroyed) {
    auto s = Make();
    int starts = 0;
    TrackEntry e = s->SetAnimation(0, "idle", true);
    // The skeleton reference is captured by value and tested first, because it may already be
    // empty when the end callback runs.
    e.OnEnd([&, s](TrackEntry) {
        if (s) s->SetAnimation(0, "tap", false);  // refused: the skeleton is going
    });
    // Added after SetAnimation, yet it still hears "idle" start, because the start is held until
    // the next frame.
    s->State().Started().Add([&](TrackEntry) { ++starts; });
    Engine::Frame();
    Object::Destroy(s->object());
    Engine::RunFrames(3);
    // The one start is that of "idle". A "tap" accepted during teardown would have made it two.
    EXPECT_EQ(starts, 1);
}

// An update mode with what it should leave behind after "wave" has had time to finish while
// hidden: whether the entry completed, and the arm's angle in degrees.
struct ModeCase {
    const char* name;
    UpdateMode mode;
    bool completes;
    float armWhileHidden;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class InvisibleMode : public SkeletonTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(InvisibleMode, DecidesWhatAdvancesWhileHidden) {
    const auto& c = GetParam();
    auto s = Make();
    int arm = s->FindBone("arm");
    s->SetInvisibleMode(c.mode);
    s->SetVisible(false);
    TrackEntry e = s->SetAnimation(0, "wave", false);
    // 70 frames are about 1.17 s, past the 1 s of "wave", so a mode that lets time run must have
    // completed it.
    Engine::RunFrames(70);
    EXPECT_EQ(e.IsComplete(), c.completes);
    EXPECT_NEAR(s->BoneRotationX(arm), c.armWhileHidden, 1e-3f);
    s->SetVisible(true);  // a held-back pose catches up at once
    // No frame runs between showing and reading. Under NoPose time went on without the bones, so
    // the angle jumps from 0 to 90 here. Under Paused time stood still and the arm stays at 0.
    EXPECT_NEAR(s->BoneRotationX(arm), c.completes ? 90 : 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Skeleton, InvisibleMode,
                         ::testing::Values(ModeCase{"Full", UpdateMode::Full, true, 90},
                                           ModeCase{"NoPose", UpdateMode::NoPose, true, 0},
                                           ModeCase{"Paused", UpdateMode::Paused, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonTest, SlotsAttachmentsAndSkins) {
    LogCapture capture;
    auto s = Make();
    int body = s->FindSlot("body"), item = s->FindSlot("item");
    ASSERT_GE(body, 0);
    ASSERT_GE(item, 0);
    EXPECT_EQ(s->SlotAttachmentName(body), "body");
    EXPECT_EQ(s->SlotAttachment(body)->width, 2);
    // Colours are compared exactly, so alpha has to be the byte fraction 128/255, about 0.502, and
    // not 0.5.
    EXPECT_EQ(s->SlotColor(body), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(s->SlotAttachment(item), nullptr);

    EXPECT_TRUE(s->SetAttachment("item", "item-1"));
    EXPECT_EQ(s->SlotAttachment(item)->width, 0.5f);
    EXPECT_TRUE(s->SetSkin("big-item"));
    EXPECT_EQ(s->SlotAttachment(item)->width, 3);  // same name, the skin's art
    EXPECT_EQ(s->SlotAttachment(body)->width, 2);  // from the default skin
    // Several skins can be worn together: "small" supplies the body of width 1 and "big-item" the
    // item of width 3.
    EXPECT_TRUE(s->SetSkin(std::vector<std::string>{"small", "big-item"}));
    EXPECT_EQ(s->SlotAttachment(body)->width, 1);
    EXPECT_EQ(s->SlotAttachment(item)->width, 3);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);

    EXPECT_FALSE(s->SetSkin("no-skin"));
    EXPECT_FALSE(s->SetAttachment("item", "no-attachment"));
    EXPECT_FALSE(s->SetAttachment("no-slot", "item-1"));
    // One error for each refused call above.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
    // A refused call changes nothing: the skins worn and the attachment shown are those set
    // before.
    EXPECT_EQ(s->SkinParts(), (std::vector<std::string>{"small", "big-item"}));
    EXPECT_EQ(s->SlotAttachment(item)->width, 3);

    EXPECT_TRUE(s->SetAttachment("item", ""));
    EXPECT_EQ(s->SlotAttachment(item), nullptr);
}

TEST_F(SkeletonTest, WhatTheRendererReads) {
    auto s = Make();
    s->transform().SetPosition({10, 0, 0});
    Bounds b = s->WorldBounds();  // the 2 x 4 body, centred 2 above the root
    ExpectNear(b.center, {10, 2, 0});
    // Extents are half sizes, so a body of 2 by 4 gives 1 and 2.
    ExpectNear(b.extents, {1, 2, 0});

    EXPECT_EQ(s->Texture(), "characters/test");
    // This overrides the texture named by the data on this component only until ClearTexture
    // brings the data's own back.
    s->SetTexture("characters/test-red");
    EXPECT_EQ(s->Texture(), "characters/test-red");
    s->ClearTexture();
    EXPECT_EQ(s->Texture(), "characters/test");

    s->SetAlpha(0.25f);
    // SetAlpha leaves the other three channels as they were.
    EXPECT_EQ(s->GetColor(), (Color{1, 1, 1, 0.25f}));

    EXPECT_EQ(s->Label(), "");
    s->SetAnimation(3, "idle", true);
    s->SetAnimation(0, "tap", true);
    EXPECT_EQ(s->Label(), "tap");  // the lowest occupied track
    // Choosing a label track replaces the default of the lowest occupied one, so "idle" on track 3
    // now wins over "tap" on track 0.
    s->SetLabelTrack(3);
    EXPECT_EQ(s->Label(), "idle");
}

TEST_F(SkeletonTest, RefreshFiresPendingCallbacksAndPosesNow) {
    auto s = Make();
    int arm = s->FindBone("arm");
    Engine::Frame();
    int starts = 0;
    s->State().Started().Add([&](TrackEntry) { ++starts; });
    TrackEntry e = s->SetAnimation(0, "wave", false);
    // With its time frozen, "wave" must pose the arm at its first key, 0 degrees.
    e.SetTimeScale(0);
    s->SetAnimation(1, "tap", false);
    s->Refresh();
    // Both starts were pending, and Refresh delivers them without a frame being run.
    EXPECT_EQ(starts, 2);
    EXPECT_NEAR(s->BoneRotationX(arm), 0, 1e-4f);
}

TEST_F(SkeletonTest, DataByPathAndUnknownAnimations) {
    LogCapture capture;
    Object o = Object::Create("intro");
    // The component is left without data on purpose, unlike those from Make.
    auto s = o.AddComponent<Skeleton>();
    EXPECT_FALSE(s->SetData("skeletons/no-such-skeleton.json"));
    EXPECT_TRUE(capture.ContainsPart("no-such-skeleton"));
    // No data: every name is unknown, and still completes so awaiting code goes on.
    bool completed = false;
    // Even for an unknown name SetAnimation returns an entry that takes callbacks, so callers can
    // chain without a check.
    s->SetAnimation(1, "intro", false).OnComplete([&](TrackEntry) { completed = true; });
    Engine::Frame();
    EXPECT_TRUE(completed);

    ASSERT_TRUE(s->SetData("skeletons/character.json"));
    EXPECT_TRUE(s->HasAnimation("idle-1"));
    EXPECT_GT(s->AnimationDuration("idle-1"), 0);
    // An unknown name has a duration of 0 rather than being an error, so 0 does not tell a missing
    // animation from an empty one.
    EXPECT_EQ(s->AnimationDuration("no-such"), 0);
    EXPECT_GE(s->FindBone("center-items-l"), 0);
}

TEST_F(SkeletonTest, UiVariantSharesTheStateApi) {
    Object o = Object::Create("panel");
    auto ui = o.AddComponent<UiSkeleton>();
    ui->SetData(TestData());
    int completes = 0;
    ui->SetAnimation(0, "tap", true).OnComplete([&](TrackEntry) { ++completes; });
    ui->SetColor({0.5f, 0.5f, 0.5f, 1});
    // 61 frames are just over 1 s, which is two full rounds of the 0.5 s loop and the start of a
    // third.
    Engine::RunFrames(61);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(ui->GetColor().r, 0.5f);
    // The UI variant is not a Skeleton. Code meant to work with both has to ask for SkeletonBase.
    EXPECT_FALSE(o.GetComponent<Skeleton>());
    EXPECT_TRUE(o.GetComponent<SkeletonBase>());
}

TEST_F(SkeletonTest, InactiveObjectDoesNotAdvance) {
    auto s = Make();
    TrackEntry e = s->SetAnimation(0, "tap", false);
    s->object().SetActive(false);
    // One second is twice the length of "tap", so it would have completed had any of this time
    // counted.
    Engine::RunFrames(60);
    EXPECT_FALSE(e.IsComplete());
    s->object().SetActive(true);
    // Two frames more than the 30 that "tap" needs, counted from activation, because the inactive
    // time is not made up.
    Engine::RunFrames(32);
    EXPECT_TRUE(e.IsComplete());
}

}  // namespace
