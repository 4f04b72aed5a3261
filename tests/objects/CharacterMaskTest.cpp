/*
 * Drives a mask slot on a skeleton character and checks that its attachment point follows the face
 * bone, that a mask put on is placed, scaled and sorted, and that a second mask displaces the
 * first. The fixture builds a fresh character for each test, and MakeMask hangs a probe on every
 * mask it makes. The probes append to the one list calls_, so the order of Set and Unset across
 * different masks can be compared.
 */
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/CharacterMask.h"
#include "objects/ICharacterMaskListener.h"
#include "objects/Mask.h"
#include "tests/world/RoomFixture.h"

using namespace engine;

namespace {

// Writes down what the slot tells the mask it sits on.
struct MaskProbe : Component, objects::ICharacterMaskListener {
    // Points at the fixture's list and is null until MakeMask sets it, so a probe must be wired
    // before its mask reaches the slot.
    std::vector<std::string>* calls = nullptr;
    void Set(objects::CharacterMask&) override { calls->push_back("Set " + object().Name()); }
    void Unset(objects::CharacterMask&) override { calls->push_back("Unset " + object().Name()); }
};

class CharacterMaskTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        LoadRoom();
        Object character = Object::Create("character");
        skeleton_ = character.AddComponent<Skeleton>();
        ASSERT_TRUE(skeleton_->SetData("skeletons/character.json"));
        skeleton_->SetSortingOrder(40);
        slot_ = character.AddComponent<objects::CharacterMask>();
        // The slot gets its skeleton here, after the data is loaded and the sorting order is set
        // to 40; a worn mask is later expected one above that, at 41.
        slot_->Initialize(skeleton_);
    }

    // A mask whose face point sits (0.1, 0.2) off its middle.
    Ref<objects::Mask> MakeMask(const std::string& name) {
        Object o = Object::Create(name);
        o.AddComponent<SpriteRenderer>();
        Object point = Object::Create(name + "-point", o.transform());
        point.transform().SetLocalPosition({0.1f, 0.2f, 0});
        auto mask = o.AddComponent<objects::Mask>();
        mask->_pointForMask = point.transform();
        o.AddComponent<MaskProbe>()->calls = &calls_;
        return mask;
    }

    Ref<Skeleton> skeleton_;
    Ref<objects::CharacterMask> slot_;
    std::vector<std::string> calls_;
};

TEST_F(CharacterMaskTest, TheSlotFollowsTheFaceBone) {
    Transform parent = slot_->ParentForMask();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent.Parent(), slot_->transform());
    EXPECT_EQ(parent.object().Name(), "MaskParent");
    skeleton_->SetAnimation(0, "idle-1", true);
    // It follows on the physics step, so it may trail the frame's pose by one step's motion.
    for (int i = 0; i < 30; ++i) {
        H().Step();
        auto face = skeleton_->BonePosition("face");
        ASSERT_TRUE(face);
        EXPECT_NEAR(parent.LocalPosition().x, face->x, 0.005f);
        EXPECT_NEAR(parent.LocalPosition().y, face->y, 0.005f);
    }
    // The height rules out a loop that passed only because both points stayed near the origin.
    EXPECT_GT(parent.LocalPosition().y, 1.5f) << "the idle lifts the body, and the face with it";
}

// A new mask replaces the worn one, which is told first and destroyed; letting go of a mask that
// is not worn changes nothing.
TEST_F(CharacterMaskTest, ANewMaskReplacesAndDestroysTheWornOne) {
    auto first = MakeMask("first"), second = MakeMask("second");
    slot_->SetItem(first, {0.5f, 0}, {0, 0, 15}, {2, 2, 1});
    EXPECT_EQ(first->transform().Parent(), slot_->ParentForMask());
    // The face point's offset is taken off the given position: 0.5 - 0.1 = 0.4 and 0 - 0.2 = -0.2.
    // Neither the scale of 2 nor the 15 degree turn enters that sum.
    EXPECT_NEAR(first->transform().LocalPosition().x, 0.4f, 1e-5f);
    EXPECT_NEAR(first->transform().LocalPosition().y, -0.2f, 1e-5f);
    EXPECT_NEAR(first->transform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(first->GetComponent<SpriteRenderer>()->SortingOrder(), 41);
    EXPECT_EQ(calls_, (std::vector<std::string>{"Set first"}));

    slot_->GetItem(second);
    EXPECT_EQ(slot_->CurrentMask(), first);

    slot_->SetItem(second, {0, 0}, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(calls_, (std::vector<std::string>{"Set first", "Unset first", "Set second"}));
    // The lookup by name waits one step, which gives the destruction time to be carried out.
    H().Step();
    EXPECT_FALSE(Object::Find("first")) << "the replaced mask is destroyed";
    EXPECT_EQ(slot_->CurrentMask(), second);

    slot_->GetItem(second);
    EXPECT_FALSE(slot_->CurrentMask());
    EXPECT_EQ(calls_.back(), "Unset second");
    EXPECT_TRUE(Object::Find("second")) << "letting go keeps the object";
}

}  // namespace
