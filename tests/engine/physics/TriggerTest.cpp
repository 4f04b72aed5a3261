/*
 * Pins down when trigger events start and end, and who is told. The tests bring boxes into
 * overlap, step so that the enter is logged, and several then change one side and compare the logs
 * again. Where the layers allow it, a pair reports if a side is a trigger and not both are static,
 * a collider without a body counting as static. Events are delivered during a step, so a change
 * made between steps shows in the logs only after the next one.
 */
#include <functional>

#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

struct PairCase {
    const char* name;
    std::optional<BodyType> a;  // none: a collider without a body
    bool aTrigger;
    std::optional<BodyType> b;
    bool bTrigger;
    bool reports;
};

class TriggerPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// B is moved onto A by its transform (as a drag or a tween moves it), held there, moved away.
TEST_P(TriggerPairs, EnterStayExitWhenATriggerMeetsAMovingSide) {
    const PairCase& c = GetParam();
    Physics::SetGravity({0, 0});
    Object a = Box("A", {0, 0}, {1, 1}, c.a, c.aTrigger);
    Object b = Box("B", {5, 0}, {1, 1}, c.b, c.bTrigger);
    Step();
    b.transform().SetPosition({0.3f, 0});
    Step(3);
    b.transform().SetPosition({5, 0});
    Step();

    using V = std::vector<std::string>;
    if (c.reports) {
        EXPECT_EQ(Log(a), (V{"enter B", "exit B"}));
        EXPECT_EQ(Log(b), (V{"enter A", "exit A"}));
        // Three steps in overlap: the first raises the enter and the other two a stay each. The
        // step after the move away raises only the exit.
        EXPECT_EQ(a.GetComponent<ContactLog>()->stays, 2);
    } else {
        EXPECT_EQ(Log(a), V{});
        EXPECT_EQ(Log(b), V{});
    }
}

// The first seven cases have a trigger and at least one side that is not static. The last three
// break one of these conditions: two are static on both sides, and KinematicSolids has no trigger.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerPairs,
    ::testing::Values(
        PairCase{"StaticTriggerKinematic", std::nullopt, true, BodyType::Kinematic, false, true},
        PairCase{"StaticBodyTriggerDynamic", BodyType::Static, true, BodyType::Dynamic, false, true},
        PairCase{"StaticSolidKinematicTrigger", std::nullopt, false, BodyType::Kinematic, true, true},
        PairCase{"KinematicKinematic", BodyType::Kinematic, true, BodyType::Kinematic, false, true},
        PairCase{"TriggerTriggerStaticKinematic", BodyType::Static, true, BodyType::Kinematic, true, true},
        PairCase{"TriggerTriggerKinematic", BodyType::Kinematic, true, BodyType::Kinematic, true, true},
        PairCase{"DynamicTriggerStaticSolid", std::nullopt, false, BodyType::Dynamic, true, true},
        PairCase{"StaticStaticTriggers", std::nullopt, true, BodyType::Static, true, false},
        PairCase{"StaticTriggerStaticSolid", BodyType::Static, true, std::nullopt, false, false},
        PairCase{"KinematicSolids", BodyType::Kinematic, false, BodyType::Kinematic, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    std::function<void(Object item)> end;
    std::vector<std::string> cellSees;
    std::vector<std::string> itemSees;  // after its enter
};

class TriggerEnds : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEnds, ExitWhenTheColliderGoes) {
    const EndCase& c = GetParam();
    Object cell = Box("Cell", {0, 0}, {2, 2}, std::nullopt, true);
    Object item = Box("Item", {0.5f, 0}, {1, 1}, BodyType::Kinematic, true);
    ObjectId itemId = item.Id();
    Step();
    ASSERT_EQ(Log(cell), std::vector<std::string>{"enter Item"});

    c.end(item);
    // Two steps, because Destroy takes effect at the end of a frame and the exit for it is
    // delivered in the next.
    Step(2);
    EXPECT_EQ(Log(cell), c.cellSees);
    if (Object(itemId)) {
        EXPECT_EQ(Log(item), c.itemSees);
    }
}

// The last entry of cellSees tells the cases apart. With DestroyObject the item is gone when the
// exit arrives, so ContactLog writes "-"; with DestroyCollider only the component goes and the
// name can still be read. ZeroScale ends the overlap by taking the shape away.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerEnds,
    ::testing::Values(
        EndCase{"DisableCollider", [](Object o) { o.GetComponent<BoxCollider>()->SetEnabled(false); },
                {"enter Item", "exit Item"}, {"enter Cell", "exit Cell"}},
        // An inactive object hears nothing; the other side still learns it left.
        EndCase{"Deactivate", [](Object o) { o.SetActive(false); }, {"enter Item", "exit Item"}, {"enter Cell"}},
        EndCase{"DestroyObject", [](Object o) { Object::Destroy(o); }, {"enter Item", "exit -"}, {}},
        EndCase{"DestroyCollider", [](Object o) { Object::Destroy(o.GetComponent<BoxCollider>()); },
                {"enter Item", "exit Item"}, {"enter Cell", "exit Cell"}},
        EndCase{"ZeroScale", [](Object o) { o.transform().SetLocalScale({0, 0, 1}); }, {"enter Item", "exit Item"},
                {"enter Cell", "exit Cell"}},
        // Both sides static now: the pair no longer qualifies.
        EndCase{"BecomeStatic", [](Object o) { o.GetComponent<Body>()->SetType(BodyType::Static); },
                {"enter Item", "exit Item"}, {"enter Cell", "exit Cell"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ContactLog can only write "-" for a destroyed object. The handle in the contact still yields the
// id it had, and a handler can use that to tell which object left.
TEST_F(PhysicsTest, ExitOnDestroyStillIdentifiesTheOtherSide) {
    struct Keeper : Component, ContactListener {
        ObjectId left;
        void OnTriggerExit(const Contact& c) override { left = c.otherObject.Id(); }
    };
    Object cell = Box("Cell", {0, 0}, {2, 2}, std::nullopt, true);
    auto keeper = cell.AddComponent<Keeper>();
    Object item = Box("Item", {0, 0}, {1, 1}, BodyType::Kinematic, true);
    Step();
    ObjectId id = item.Id();
    Object::Destroy(item);  // gone at the end of this frame; the exit comes with the next
    Step(2);
    EXPECT_EQ(keeper->left, id);
}

TEST_F(PhysicsTest, ReenabledColliderEntersAgain) {
    Object cell = Box("Cell", {0, 0}, {2, 2}, std::nullopt, true);
    Object item = Box("Item", {0, 0}, {1, 1}, BodyType::Kinematic, false);
    Step();
    auto box = item.GetComponent<BoxCollider>();
    box->SetEnabled(false);
    box->SetEnabled(true);  // within one frame: out and in again
    // The collider overlaps before and after, yet the toggle must not cancel out: this one step
    // delivers the exit of the old contact and then a fresh enter.
    Step();
    EXPECT_EQ(Log(cell), (std::vector<std::string>{"enter Item", "exit Item", "enter Item"}));
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverMeet) {
    Object item = Box("Item", {0, 0}, {1, 1}, BodyType::Kinematic, true);
    Object part = Object::Create("Part", item.transform());
    part.AddComponent<BoxCollider>()->SetTrigger(true);
    part.AddComponent<ContactLog>();
    Object other = Box("Other", {0, 0}, {1, 1}, std::nullopt, false);
    Step(2);
    // Item's body gathers the events of both colliders, so its log has two lines for Other while
    // Part's has one. Item and Part cover the same spot but neither logs the other, as they share
    // a body.
    EXPECT_EQ(Log(item), (std::vector<std::string>{"enter Other", "enter Other"}));  // from both of its colliders
    EXPECT_EQ(Log(part), std::vector<std::string>{"enter Other"});
    EXPECT_EQ(Log(other), (std::vector<std::string>{"enter Item", "enter Part"}));
}

TEST_F(PhysicsTest, LayerMatrixBlocksTriggersAndContacts) {
    Physics::SetLayerCollision(8, 3, false);
    EXPECT_FALSE(Physics::GetLayerCollision(3, 8));
    EXPECT_TRUE(Physics::GetLayerCollision(8, 4));

    Object floor = Box("Floor", {0, -2}, {10, 1}, std::nullopt);
    Box("DownBorder", {0, -2}, {10, 1}, std::nullopt);
    floor.SetLayer(3);
    Object cell = Box("Cell", {0, 0}, {2, 2}, std::nullopt, true);
    cell.SetLayer(3);
    Object extra = Box("ExtraCollider", {0, 0}, {1, 1}, BodyType::Dynamic);
    extra.SetLayer(8);
    Step(60);
    // Floor and DownBorder lie in the same place, so only the layers decide which one stops the
    // box. The border's top is at -1.5 and the box is half a unit from centre to bottom, giving y
    // = -1. Cell, on layer 3 too, is overlapped without an enter.
    EXPECT_EQ(Log(extra), std::vector<std::string>{"hit DownBorder"});
    EXPECT_NEAR(extra.transform().Position().y, -1.0f, 0.05f);

    // Turned back on, the blocked pair meets again.
    Physics::SetLayerCollision(8, 3, true);
    Step(2);
    EXPECT_EQ(Log(floor), std::vector<std::string>{"hit ExtraCollider"});
}

// Room objects die with their scene; a kept object overlapping one hears no exit for it.
TEST_F(PhysicsTest, SceneUnloadRaisesNoExits) {
    SceneManager::SetPopulator(
        [](const std::string& name) {
            if (name == "Room") Box("Cell", {0, 0}, {2, 2}, std::nullopt, true);
            return true;
        },
        [](const std::string&) { return true; });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Room"));
    Object held = Box("Held", {0, 0}, {1, 1}, BodyType::Kinematic, true);
    held.KeepAcrossLoads();
    Step();
    ASSERT_EQ(Log(held), std::vector<std::string>{"enter Cell"});

    SceneManager::LoadScene("Hall");
    Step(3);
    // Cell is gone with its scene, but Held logs no exit, unlike the "exit -" that follows
    // Object::Destroy.
    EXPECT_EQ(Log(held), std::vector<std::string>{"enter Cell"});
}

}  // namespace
}  // namespace physics_test
