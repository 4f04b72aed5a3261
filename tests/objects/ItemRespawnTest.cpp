/*
 * Drives an item's respawn through the room fixture and simulated time. One test covers an item
 * that may not respawn, which is gone a step after its event. The other reloads the room twice,
 * once leaving the item alone and once pressing a finger on it during the wait.
 */
#include <cmath>

#include "tests/world/PropFixture.h"

using namespace engine;

namespace {

class ItemRespawnTest : public PropRoomTest {};

TEST_F(ItemRespawnTest, AnItemThatMayNotRespawnIsDestroyedAfterTheEventEvenWithCustomLogic) {
    LoadPropRoom(nlohmann::json::array(), {ItemObject(1, "item", {4, 0}, {{"_isRespawn", false}, {"_useCustomRespawnLogic", true}})});
    auto item = ItemNamed("item");
    int heard = 0;
    item->OnRespawnItem().Add([&] { ++heard; });
    item->Respawn(0, 3);
    EXPECT_EQ(heard, 1);
    // The event is heard inside the call itself, but the destruction is only checked after a step
    // has run.
    H().Step();
    EXPECT_FALSE(item);
}

// The item reappears somewhere in the room after 3 s, grown back, and drops from there; picked
// up while it waits, it stays in the hand.
TEST_F(ItemRespawnTest, ARespawnGrowsTheItemBackUnlessAFingerTookItMeanwhile) {
    for (bool picked : {false, true}) {
        SCOPED_TRACE(picked);
        LoadPropRoom(nlohmann::json::array(), {ItemObject(1, "item", {4, 0})});
        auto item = ItemNamed("item");
        int thrown = 0;
        item->OnThrowAway().Add([&] { ++thrown; });
        item->Respawn(0, 3);
        EXPECT_EQ(item->transform().LocalScale().x, 0.0f);
        Vector3 p = item->transform().LocalPosition();
        EXPECT_LE(std::abs(p.x), world::Level::Instance()->Length());
        EXPECT_LE(std::abs(p.y), 5.0f);
        if (picked) item->Drag()->OnDown().Invoke(finger_);
        // Four seconds cover the 3 s wait and the growth after it. No finger release is sent, so
        // the picked item must still be down.
        H().StepSeconds(4);
        EXPECT_EQ(item->transform().LocalScale().x, 1.0f);
        EXPECT_EQ(thrown, picked ? 0 : 1);
        EXPECT_EQ(item->GetTypeObjectStatus(), picked ? objects::TypeObjectStatus::Drag : objects::TypeObjectStatus::Static);
        EXPECT_EQ(item->IsDown(), picked);
    }
}

}  // namespace
