#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "objects/Character.h"
#include "shelf/BottomShelf.h"
#include "tests/world/PropFixture.h"

using namespace engine;

namespace {

constexpr int Red = 13, Blue = 2;

class ItemReleaseTest : public PropRoomTest {
protected:
    static Ref<objects::Character> AddCharacter(Vector2 at, int layer) {
        Object o = Object::Create("character");
        o.transform().SetPosition({at.x, at.y, 0});
        auto box = o.AddComponent<BoxCollider>();
        box->SetSize({2, 2});
        box->SetTrigger(true);
        auto character = o.AddComponent<objects::Character>();
        character->InitializeCharacter();
        character->SetLayer(layer);
        Physics::SyncTransforms();
        return character;
    }
    static std::string Where(Ref<objects::Item> item, Ref<world::Cell> cell, Ref<objects::Character> character) {
        if (item->IsInShelf()) return "shelf";
        if (cell && cell->GetItem() == item) return "cell";
        if (character && character->HasItem(item)) return "hand";
        return item->IsFree() && item->GetTypeObjectStatus() != objects::TypeObjectStatus::Drag ? "floor" : "held";
    }
};

// The release tries, first test first: shelf, throw, hand, nearest accepting cell, floor.
TEST_F(ItemReleaseTest, TheReleaseDecisionTakesTheFirstDestinationThatHolds) {
    struct Row {
        const char* name;
        bool shelfOpen;
        float y;             // where the item and the cell are
        float inertia;       // world units per step; x 0.02 s is the speed tested against 0.01
        int cellColour;      // a red item; a cell wanting blue only refuses it
        int characterLayer;  // -1: no character; the cell is drawn at 100
        const char* destination;
    };
    const std::vector<Row> rows = {
        {"over the band, shelf open", true, -5.5f, 0, Red, -1, "shelf"},
        {"over the band, shelf closed", false, -5.5f, 0, Red, -1, "cell"},
        {"shelf before a throw", true, -5.5f, 5, Red, -1, "shelf"},
        {"a throw", false, 0, 0.6f, Red, -1, "floor"},
        {"speed exactly 0.01 is no throw", false, 0, 0.5f, Red, -1, "cell"},
        {"character drawn in front of the cell", false, 0, 0, Red, 101, "hand"},
        {"character drawn level with the cell", false, 0, 0, Red, 100, "cell"},
        {"a throw before the hand", false, 0, 3, Red, 101, "floor"},
        {"a refusing cell", false, 0, 0, Blue, -1, "floor"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        nlohmann::json want = {{"_layer", 100}, {"_color", {{"typeColor", row.cellColour}, {"onlyTrueObject", true}}}};
        // Grip points for both hands, so a character can hold it.
        auto itemObject = ItemObject(2, "item", {8, 2}, {{"_typeColor", Red}, {"_pointForLeftArm", 60}, {"_pointForRightArm", 61}});
        itemObject["children"] = {{{"id", 60}, {"name", "grip-l"}}, {{"id", 61}, {"name", "grip-r"}}};
        LoadPropRoom({PropRoomTest::CellObject(1, "cell", {0, row.y}, want)}, {itemObject});
        Object shelfObject = Object::Create("shelf");
        auto shelf = shelfObject.AddComponent<shelf::BottomShelf>();
        if (row.shelfOpen) shelf->Open();
        Ref<objects::Character> character;
        if (row.characterLayer >= 0) character = AddCharacter({0, row.y}, row.characterLayer);
        auto item = ItemNamed("item");
        auto cell = CellNamed("cell");
        Carry(item, {0, row.y});
        Release(item, {row.inertia, 0});
        EXPECT_EQ(Where(item, cell, character), row.destination);
        EXPECT_NE(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Drag);
    }
}

// A throw-out that waited for the finger to let go must not pull the item back out of the cell
// it was released into.
TEST_F(ItemReleaseTest, APendingThrowOutIsCancelledWhenACellTakesTheItem) {
    LoadPropRoom({CellObject(1, "cell", {0, 0})}, {ItemObject(2, "item", {8, 2})});
    auto item = ItemNamed("item");
    auto cell = CellNamed("cell");
    item->Drag()->OnDown().Invoke(finger_);
    item->ThrowAway(0.3f, objects::TypeForceDirection::Left, true);
    item->transform().SetPosition({0, 0, 0});
    Physics::SyncTransforms();
    H().Step(2);
    Release(item, {0, 0});
    H().Step(30);
    EXPECT_EQ(cell->GetItem(), item);
    EXPECT_EQ(item->transform().Parent(), cell->transform());
    EXPECT_EQ(item->GetCell(), cell);
}

// An item sent to the shelf from over a cell that holds another item leaves that item alone.
TEST_F(ItemReleaseTest, SendingAnItemToTheShelfClearsOnlyTheCellThatHoldsIt) {
    LoadPropRoom({CellObject(1, "cell", {0, -5.5f})}, {ItemObject(2, "kept", {8, 2}), ItemObject(3, "sent", {10, 2})});
    auto cell = CellNamed("cell");
    cell->CheckItem(ItemNamed("kept"));
    cell->SetItem(ItemNamed("kept"), false, false);
    Object shelfObject = Object::Create("shelf");
    shelfObject.AddComponent<shelf::BottomShelf>()->Open();
    auto sent = ItemNamed("sent");
    Carry(sent, {0, -5.5f});
    Release(sent, {0, 0});
    EXPECT_TRUE(sent->IsInShelf());
    EXPECT_EQ(cell->GetItem(), ItemNamed("kept"));
    EXPECT_EQ(prop_->GetCellStatus(cell), world::TypeCellStatus::FilledTrue);
}

// A picked item leaves its cell, is drawn in front of the room, and is held, not flying.
TEST_F(ItemReleaseTest, PickUpLeavesTheCellAndHoldsTheItemInFront) {
    LoadPropRoom({CellObject(1, "cell", {0, 0}, {{"_item", 102}})}, {ItemObject(2, "item", {8, 2})});
    auto item = ItemNamed("item");
    auto cell = CellNamed("cell");
    ASSERT_EQ(cell->GetItem(), item);
    item->Drag()->OnDown().Invoke(finger_);
    EXPECT_FALSE(cell->GetItem());
    EXPECT_EQ(prop_->GetCellStatus(cell), world::TypeCellStatus::Empty);
    EXPECT_EQ(item->Layer(), objects::Item::kDragLayer);
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Drag);
    EXPECT_EQ(item->transform().Parent(), world::Level::Instance()->ItemParent());
}

}  // namespace

namespace {

// The flight to the shelf lets go of the cell at once, ignores touches while it flies and ends
// in the shelf.
TEST_F(ItemReleaseTest, TheFlightToTheShelfLeavesTheCellAndEndsInTheShelf) {
    LoadPropRoom({CellObject(1, "cell", {0, 0}, {{"_item", 102}})}, {ItemObject(2, "item", {8, 2})});
    Object shelfObject = Object::Create("shelf");
    shelfObject.AddComponent<shelf::BottomShelf>();
    auto item = ItemNamed("item");
    auto cell = CellNamed("cell");
    Forget(item->MoveToShelfAsync());
    EXPECT_FALSE(cell->GetItem());
    EXPECT_TRUE(item->IsBlocked());
    H().StepSeconds(0.4f);
    EXPECT_FALSE(item->IsInShelf());
    H().StepSeconds(0.6f);
    EXPECT_TRUE(item->IsInShelf());
    EXPECT_FALSE(item->IsBlocked());
    EXPECT_FALSE(item->object().ActiveSelf());
    EXPECT_EQ(item->GetItemSave()->GetItemData().TypeState, objects::TypeSaveState::InShelf);
}

}  // namespace
