/*
 * Checks items that change their look or carry placement data. The clothes tests load a room and
 * move one garment between three states, its own look, carried on a hanger and hung in a wardrobe
 * cell, comparing collider, hanger parent, visibility and draw orders after each change. The
 * position tests need no room: they fill the per-character tables by hand and read offsets and
 * rotations back, both from the component and through the functions that take an item's object.
 * The last test reads the anchor points of a hat and a mask.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/Clothes.h"
#include "objects/ItemHat.h"
#include "objects/Mask.h"
#include "objects/SpecialArmPositions.h"
#include "objects/SpecialHatPositions.h"
#include "tests/world/PropFixture.h"

using namespace engine;
using objects::TypeArm;
using objects::TypeCharacter;

namespace {

// A garment 1 x 2 at offset (0, 1) in a room with a wardrobe cell of order 40. Its hanger has
// two parts: a hook (its first child) and a label drawn over it.
class ClothesTest : public PropRoomTest {
protected:
    void SetUp() override {
        PropRoomTest::SetUp();
        nlohmann::json shirt = ItemObject(3, "shirt", {6, 2});
        // Index 0 has to be the box collider that ItemObject made; the new components are
        // appended, so it keeps that place.
        shirt["components"][0]["fields"]["size"] = {1, 2};
        shirt["components"][0]["fields"]["offset"] = {0, 1};
        shirt["components"].push_back({{"type", "Engine.SpriteRenderer"}, {"id", 300}});
        // The number is the id of the hanger's own renderer, declared among the children below;
        // Alternative() returns that renderer.
        shirt["components"].push_back({{"type", "Sandbox.Gameplay.Items.Clothes"}, {"fields", {{"_alternative", 310}}}});
        shirt["children"] = {{{"name", "hanger"},
                              {"components", {{{"type", "Engine.SpriteRenderer"}, {"id", 310}}}},
                              {"children",
                               {{{"name", "hook"}, {"components", {{{"type", "Engine.SpriteRenderer"}, {"id", 311}}}}},
                                {{"name", "label"}, {"components", {{{"type", "Engine.SpriteRenderer"}, {"id", 312}}}}}}}}};
        LoadPropRoom({CellObject(1, "wardrobe", {0, 0}, {{"_layer", 40}})}, {shirt});
        shirt_ = ItemNamed("shirt");
        clothes_ = shirt_->GetComponent<objects::Clothes>();
        box_ = shirt_->GetComponent<BoxCollider>();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use these references without checking them again. The hanger is checked before the hook
        // because Part searches through it.
        ASSERT_TRUE(clothes_ && box_);
        ASSERT_TRUE(clothes_->Alternative()) << "no hanger";
        ASSERT_TRUE(Part("hook")) << "no hook";
    }
    // Found through the hanger: a hidden hanger's parts are not found by name.
    Ref<SpriteRenderer> Part(const char* name) { return Hanger().FindDeep(name).object().GetComponent<SpriteRenderer>(); }
    Transform Hanger() { return clothes_->Alternative()->transform(); }
    void ExpectCollider(Vector2 size, Vector2 offset) {
        EXPECT_NEAR(box_->Size().x, size.x, 1e-5f);
        EXPECT_NEAR(box_->Size().y, size.y, 1e-5f);
        EXPECT_NEAR(box_->Offset().x, offset.x, 1e-5f);
        EXPECT_NEAR(box_->Offset().y, offset.y, 1e-5f);
    }
    // The garment's own look, its collider as the scene made it, the hanger hidden on the garment.
    void ExpectStandardLook() {
        EXPECT_FLOAT_EQ(shirt_->GetComponent<SpriteRenderer>()->Alpha(), 1);
        ExpectCollider({1, 2}, {0, 1});
        // Hiding works on two levels: the hanger object is inactive and the renderers of its parts
        // are disabled as well.
        EXPECT_FALSE(Hanger().object().ActiveSelf());
        EXPECT_TRUE(Hanger().Parent() == shirt_->transform());
        EXPECT_FALSE(Part("hook")->Enabled());
        EXPECT_FALSE(Part("label")->Enabled());
    }

    Ref<objects::Item> shirt_;
    Ref<objects::Clothes> clothes_;
    Ref<BoxCollider> box_;
};

// Carrying makes the garment's sprite transparent instead of removing it, and shows the hanger.
// The collider grows upwards only: its lower edge is 1 - 2 / 2 = 0 before and 1.5 - 3 / 2 = 0
// after.
TEST_F(ClothesTest, CarriedOnItsHangerAndBackToItsOwnLookWhenLetGo) {
    ExpectStandardLook();
    Carry(shirt_, {8, 2});
    EXPECT_FLOAT_EQ(shirt_->GetComponent<SpriteRenderer>()->Alpha(), 0);
    EXPECT_TRUE(Hanger().object().ActiveSelf());
    EXPECT_TRUE(Hanger().Parent() == shirt_->transform());
    EXPECT_NEAR(Hanger().LocalPosition().y, 1.88f, 1e-5f);
    ExpectCollider({1, 3}, {0, 1.5f});

    Release(shirt_, {0, 0});
    // The look is compared only after thirty frames, once the release has had time to play out.
    H().Step(30);
    ExpectStandardLook();
}

TEST_F(ClothesTest, HangsInAWardrobeCellAndTakesItsOwnLookBeforeAThrowOut) {
    auto cell = CellNamed("wardrobe");
    // The status is set directly, with no drag or placement, so only the garment's own part in
    // hanging is tested. The hanger moves under the cell, which makes the position below local to
    // the cell, not to the garment.
    clothes_->SetSpecialStatus(cell);
    ExpectCollider({1.38f, 2}, {0, 1});
    EXPECT_TRUE(Hanger().Parent() == cell->transform());
    Vector3 at = Hanger().LocalPosition();
    EXPECT_NEAR(at.x, 0.1f, 1e-5f);
    EXPECT_NEAR(at.y, 2.414f, 1e-5f);
    EXPECT_TRUE(Hanger().object().ActiveSelf());
    // The hanger over the cell by its number of parts; the parts after the first over that.
    EXPECT_EQ(clothes_->Alternative()->SortingOrder(), 42);
    EXPECT_EQ(Part("hook")->SortingOrder(), 40);
    EXPECT_EQ(Part("label")->SortingOrder(), 45);
    EXPECT_TRUE(Part("hook")->Enabled() && Part("label")->Enabled());

    // The results are read without stepping a frame, so the own look must be back by the time
    // ThrowAway returns. The hanger has to return to the garment too, or it would stay behind in
    // the wardrobe.
    shirt_->ThrowAway(0.3f, objects::TypeForceDirection::Random, true);
    ExpectCollider({1, 2}, {0, 1});
    EXPECT_FLOAT_EQ(shirt_->GetComponent<SpriteRenderer>()->Alpha(), 1);
    EXPECT_TRUE(Hanger().Parent() == shirt_->transform());
    EXPECT_FALSE(Part("hook")->Enabled());

    // Out of the cell, a second throw changes nothing more.
    clothes_->OnDownItem();
    shirt_->ThrowAway(0.3f, objects::TypeForceDirection::Random, true);
    EXPECT_TRUE(Hanger().object().ActiveSelf());
}

// The parts keep the same distances as in the cell, +2 for the hanger, +0 for the hook and +5 for
// the label, but count from the garment's order. From 300 that gives 302, 300 and 305.
TEST_F(ClothesTest, TheHangerFollowsTheGarmentsDrawOrder) {
    shirt_->ChangeLayer(300);
    EXPECT_EQ(clothes_->Alternative()->SortingOrder(), 302);
    EXPECT_EQ(Part("hook")->SortingOrder(), 300);
    EXPECT_EQ(Part("label")->SortingOrder(), 305);
}

TEST_F(ClothesTest, AGarmentWithoutABoxColliderIsRefusedWithALog) {
    LogCapture log;
    // This object has no collider at all. The refusal is logged while the component is being
    // added, so the capture has to exist before this line.
    Object::Create("round").AddComponent<objects::Clothes>();
    EXPECT_TRUE(log.Contains("Clothes supports only box colliders!"));
}

class PositionDataTest : public ::testing::Test {
protected:
    engine::Harness harness_;
};

// The row order matters to the next test, which picks rows by index: 4 is Gilla and 8 is Varri.
TEST_F(PositionDataTest, ANewTableHasOneZeroRowPerCastMemberInCastOrder) {
    const std::vector<TypeCharacter> order = {TypeCharacter::Wenda, TypeCharacter::Orvin, TypeCharacter::Fennet, TypeCharacter::Duko,
                                              TypeCharacter::Gilla, TypeCharacter::Pirra, TypeCharacter::Tuppel, TypeCharacter::Mirsel,
                                              TypeCharacter::Varri, TypeCharacter::Kesso, TypeCharacter::Yarlo};
    auto arms = Object::Create("arms").AddComponent<objects::SpecialArmPositions>();
    auto hats = Object::Create("hats").AddComponent<objects::SpecialHatPositions>();
    // The sizes are asserted because the loop indexes both tables by the length of the expected
    // list.
    ASSERT_EQ(arms->_spetialHatPositions.size(), order.size());
    ASSERT_EQ(hats->_spetialHatPositions.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(arms->_spetialHatPositions[i].typeCharacter, order[i]);
        EXPECT_EQ(hats->_spetialHatPositions[i].typeCharacter, order[i]);
        EXPECT_EQ(arms->GetPosition(order[i], TypeArm::Right), Vector2(0, 0));
    }
}

TEST_F(PositionDataTest, GripAndHatOffsetsByCharacterAndHand) {
    auto arms = Object::Create("arms").AddComponent<objects::SpecialArmPositions>();
    // This reference is used only before the push_back below, which may move the rows in memory.
    auto& gilla = arms->_spetialHatPositions[4];
    gilla.offsetPositionLeft = {-1, 2};
    gilla.offsetPositionRight = {3, 4};
    gilla.rotationLeft = -10;
    gilla.rotationRight = 20;
    // A later row of the same character is never reached.
    objects::SpecialArmPosition later(TypeCharacter::Gilla);
    later.offsetPositionRight = {9, 9};
    arms->_spetialHatPositions.push_back(later);
    struct Case {
        TypeCharacter character;
        TypeArm arm;
        Vector2 position;
        float rotation;
    };
    // The right hand gets (3, 4) from the first Gilla row, not (9, 9) from the later one. An arm
    // of None gives zeros even for a character with a row, and so does Standart, which has no row.
    for (Case c : {Case{TypeCharacter::Gilla, TypeArm::Right, {3, 4}, 20}, Case{TypeCharacter::Gilla, TypeArm::Left, {-1, 2}, -10},
                   Case{TypeCharacter::Gilla, TypeArm::None, {0, 0}, 0}, Case{TypeCharacter::Standart, TypeArm::Right, {0, 0}, 0}}) {
        EXPECT_EQ(arms->GetPosition(c.character, c.arm), c.position) << static_cast<int>(c.character) << " " << static_cast<int>(c.arm);
        EXPECT_EQ(arms->GetRotation(c.character, c.arm), c.rotation) << static_cast<int>(c.character) << " " << static_cast<int>(c.arm);
    }

    auto hats = Object::Create("hats").AddComponent<objects::SpecialHatPositions>();
    hats->_spetialHatPositions[8].offsetPosition = {0.5f, -0.25f};
    hats->_spetialHatPositions[8].rotation = 15;
    EXPECT_EQ(hats->GetPosition(TypeCharacter::Varri), Vector2(0.5f, -0.25f));
    EXPECT_EQ(hats->GetRotation(TypeCharacter::Varri), 15);
    EXPECT_EQ(hats->GetPosition(TypeCharacter::Standart), Vector2(0, 0));
    EXPECT_EQ(hats->GetRotation(TypeCharacter::Standart), 0);

    // Asked of an item's object, with or without a table.
    EXPECT_EQ(objects::TryGetSpetialArmPosition(arms->object(), TypeCharacter::Gilla, TypeArm::Left), Vector2(-1, 2));
    EXPECT_EQ(objects::TryGetSpetialHatPosition(hats->object(), TypeCharacter::Varri), Vector2(0.5f, -0.25f));
    // The rotation asked of an object comes from its hat table here, and takes no arm.
    EXPECT_EQ(objects::TryGetSpetialRotation(hats->object(), TypeCharacter::Varri), 15);
    Object plain = Object::Create("plain");
    EXPECT_EQ(objects::TryGetSpetialArmPosition(plain, TypeCharacter::Gilla, TypeArm::Left), Vector2(0, 0));
    EXPECT_EQ(objects::TryGetSpetialHatPosition(plain, TypeCharacter::Varri), Vector2(0, 0));
    EXPECT_EQ(objects::TryGetSpetialRotation(plain, TypeCharacter::Varri), 0);
}

TEST_F(PositionDataTest, HatAndMaskAnchorsAreTheirPointsLocalPlace) {
    Object hatObject = Object::Create("hat");
    Object point = Object::Create("point", hatObject.transform());
    point.transform().SetLocalPosition({0.25f, -0.5f, 3});
    auto hat = hatObject.AddComponent<objects::ItemHat>();
    // An anchor that has not been set answers zero instead of failing.
    EXPECT_EQ(hat->GetPointForHat(), Vector2(0, 0));
    hat->_pointForHat = point.transform();
    // Only x and y are kept; the point's depth of 3 is dropped.
    EXPECT_EQ(hat->GetPointForHat(), Vector2(0.25f, -0.5f));

    Object maskObject = Object::Create("mask");
    auto renderer = maskObject.AddComponent<SpriteRenderer>();
    auto mask = maskObject.AddComponent<objects::Mask>();
    // The point is still a child of the hat, and the mask reads the same numbers from it, so an
    // anchor need not lie under its own item.
    mask->_pointForMask = point.transform();
    EXPECT_EQ(mask->GetPointForMask(), Vector2(0.25f, -0.5f));
    mask->ChangeLayer(77);
    EXPECT_EQ(renderer->SortingOrder(), 77);
}

}  // namespace
