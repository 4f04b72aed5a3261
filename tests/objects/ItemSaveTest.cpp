#include <map>
#include <memory>
#include <string>

#include "frame/services/AllServices.h"
#include "frame/services/SaveService.h"
#include "objects/ItemSave.h"
#include "shelf/BottomShelf.h"
#include "tests/world/PropFixture.h"

using namespace engine;

namespace {

class ItemSaveTest : public PropRoomTest {
protected:
    void SetUp() override {
        PropRoomTest::SetUp();
        frame::AllServices::Container().RegisterSingle<frame::ISaveService>(std::make_shared<frame::SaveService>());
    }
    // Two cells; "a" starts in the left one, the others lie about the room.
    void Enter() {
        LoadPropRoom({CellObject(1, "left", {0, 0}, {{"_item", 103}}), CellObject(2, "right", {3, 0})},
                     {ItemObject(3, "a", {6, 2}), ItemObject(4, "b", {8, 2}), ItemObject(5, "c", {10, 2}), ItemObject(6, "d", {12, 2})},
                     true);
    }
    // Where each item is: the cell that holds it, the shelf, or its spot on the floor.
    static std::map<std::string, std::string> Places() {
        std::map<std::string, std::string> places;
        for (const char* name : {"a", "b", "c", "d"}) {
            auto item = world::Level::Instance()->Items()[static_cast<size_t>(name[0] - 'a')];
            if (!item->object().ActiveSelf()) {
                places[name] = "shelf";
                continue;
            }
            bool inCell = false;
            for (const char* cell : {"left", "right"})
                if (CellNamed(cell)->GetItem() == item) {
                    places[name] = cell;
                    inCell = true;
                }
            if (inCell) continue;
            Vector3 p = item->transform().LocalPosition();
            places[name] = "floor " + std::to_string(p.x) + " " + std::to_string(p.y);
        }
        return places;
    }
};

TEST_F(ItemSaveTest, LeavingAndReEnteringPutsEveryItemBackInItsHolder) {
    Enter();
    // Nothing is recorded for an item that never settled anywhere.
    EXPECT_EQ(objects::ItemSave::ItemDataTable()->count(7003), 0u);
    Object shelfObject = Object::Create("shelf");
    shelfObject.AddComponent<shelf::BottomShelf>()->Open();
    Carry(ItemNamed("a"), {3, 0});
    Release(ItemNamed("a"), {0, 0});
    Carry(ItemNamed("b"), {5, 1});
    Release(ItemNamed("b"), {0, 0});
    Carry(ItemNamed("c"), {10, -5.6f});
    Release(ItemNamed("c"), {0, 0});
    H().Step(30);
    auto left = Places();
    EXPECT_EQ(left["a"], "right");
    EXPECT_EQ(left["c"], "shelf");

    Enter();
    H().Step(30);
    EXPECT_EQ(Places(), left);
    EXPECT_FALSE(CellNamed("left")->GetItem());

    // A second rebuild with no input in between changes no record.
    const objects::ItemTable before = *objects::ItemSave::ItemDataTable();
    Enter();
    H().Step(30);
    EXPECT_EQ(*objects::ItemSave::ItemDataTable(), before);
    EXPECT_EQ(Places(), left);
}

// Each writer changes only its own fields, so ids written earlier stay for the restore.
TEST_F(ItemSaveTest, WritersKeepEarlierIdsAndDoNothingBeforeTheRoomGaveTheId) {
    Object loose = Object::Create("loose");
    auto save = loose.AddComponent<objects::ItemSave>();
    save->SaveCell(5);
    EXPECT_TRUE(objects::ItemSave::ItemDataTable()->empty());
    Enter();
    auto a = ItemNamed("a");
    EXPECT_EQ(objects::ItemSave::GetItemData(7000).CellId, 7000);
    a->GetItemSave()->SaveLocalPosition({1, 2, 0});
    auto record = objects::ItemSave::GetItemData(7000);
    EXPECT_EQ(record.TypeState, objects::TypeSaveState::Floor);
    EXPECT_EQ(record.CellId, 7000);
    EXPECT_EQ(record.LocalPosition, (Vector3{1, 2, 0}));
}

}  // namespace

namespace {

// Only the record a generated item was registered under is deleted; an item never registered
// deletes nothing, not even a record under its own id.
TEST_F(ItemSaveTest, RemoveFromSaveDeletesOnlyTheRegisteredRecord) {
    Enter();
    auto a = ItemNamed("a");
    ASSERT_EQ(objects::ItemSave::ItemDataTable()->count(7000), 1u);
    a->RemoveFromSave();
    EXPECT_EQ(objects::ItemSave::ItemDataTable()->count(7000), 1u);
    a->IdSaveForRemowe = 7000;
    a->RemoveFromSave();
    EXPECT_EQ(objects::ItemSave::ItemDataTable()->count(7000), 0u);
}

// The extra tags answer CheckTypeTag; the main tag only when it is listed too.
TEST_F(ItemSaveTest, ExtraTagsAnswerCheckTypeTagAndRemovingTheMainTagClearsIt) {
    Enter();
    auto a = ItemNamed("a");
    a->SetTag(world::TypeTag::Toy);
    EXPECT_FALSE(a->CheckTypeTag(world::TypeTag::Toy));
    a->AddTag(world::TypeTag::Food);
    a->AddTag(world::TypeTag::Food);
    EXPECT_TRUE(a->CheckTypeTag(world::TypeTag::Food));
    EXPECT_TRUE(a->IsHaveLotTags());
    a->RemoveTag(world::TypeTag::Toy);
    EXPECT_EQ(a->GetTypeTag(), world::TypeTag::None);
    a->RemoveTag(world::TypeTag::Food);
    EXPECT_FALSE(a->IsHaveLotTags());
}

}  // namespace
