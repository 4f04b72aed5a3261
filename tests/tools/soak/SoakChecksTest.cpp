#include <functional>
#include <string>
#include <vector>

#include "objects/ItemConnector.h"
#include "tests/world/PropFixture.h"
#include "tools/soak/ItemPlaces.h"

using namespace engine;

namespace {

class SoakChecksTest : public PropRoomTest {
protected:
    // A room with two cells and two items, one of them released into the first cell.
    void LoadRestingRoom() {
        LoadPropRoom({CellObject(1, "left", {-2, 0}), CellObject(2, "right", {2, 0})},
                     {ItemObject(3, "kept", {6, -3}), ItemObject(4, "loose", {8, -3})});
        Carry(ItemNamed("kept"), {-2, 0});
        Release(ItemNamed("kept"), {0, 0});
        H().Step(30);
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }
};

TEST_F(SoakChecksTest, ARestingRoomPassesAndEveryItemHasItsPlace) {
    LoadRestingRoom();
    auto& level = *Room();
    EXPECT_TRUE(soak::IsQuiet(level));
    EXPECT_EQ(soak::CheckQuietRoom(level), std::vector<std::string>{});
    EXPECT_EQ(soak::PlaceOf(*ItemNamed("kept"), level).Text(), "cell left");
    EXPECT_EQ(soak::PlaceOf(*ItemNamed("loose"), level).Text(), "floor");
}

// Each broken rule planted in a resting room is named by the check.
TEST_F(SoakChecksTest, EveryPlantedFaultIsFound) {
    struct Row {
        const char* name;
        std::function<void()> plant;
        const char* found;
    };
    const std::vector<Row> rows = {
        {"a cell forgets its item, the record still names it",
         [] { CellNamed("left")->SetItemOnStart({}); }, "on the floor but its record does not put it there"},
        {"a loose item names a cell", [] { ItemNamed("loose")->SetCell(CellNamed("right")); },
         "loose: floor but names cell right"},
        {"two cells hold one item", [] { CellNamed("right")->SetItemOnStart(ItemNamed("kept")); },
         "several places"},
        {"an item is left held", [this] { ItemNamed("loose")->Drag()->OnDown().Invoke(finger_); },
         "still dragged at rest"},
        {"an item vanishes outside the shelf", [] { ItemNamed("loose")->object().SetActive(false); },
         "inactive outside the shelf"},
        {"a prop counts an empty cell as filled",
         [this] { prop_->ReportStatus(CellNamed("right"), world::TypeCellStatus::FilledTrue, false); },
         "right: reported filled but holds nothing"},
        {"a floor record that is not where the item is",
         [] { ItemNamed("loose")->GetItemSave()->SaveLocalPosition({1, 1, 0}); },
         "on the floor but its record does not put it there"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoadRestingRoom();
        row.plant();
        std::string faults = Joined(soak::CheckQuietRoom(*Room()));
        EXPECT_NE(faults.find(row.found), std::string::npos) << faults;
    }
}

// Two items with a stacking point on top, the upper one let go onto the lower one's top.
class SoakStackChecksTest : public SoakChecksTest {
protected:
    static nlohmann::json StackItem(int id, const std::string& name, Vector2 at) {
        auto item = ItemObject(id, name, at, {{"_itemConnector", id + 200}});
        item["children"] = {{{"id", id + 300},
                             {"name", name + " top"},
                             {"position", {0, 0.5, 0}},
                             {"components",
                              {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {0.6, 0.3}}}}},
                               {{"type", "Sandbox.Gameplay.Items.ItemConnector"}, {"id", id + 200}}}}}};
        return item;
    }
    void LoadStack() {
        LoadPropRoom(nlohmann::json::array(), {StackItem(1, "lower", {-4, -3}), StackItem(2, "upper", {4, -3})});
        Vector3 top = ItemNamed("lower")->GetItemConnector()->transform().Position();
        Carry(ItemNamed("upper"), {top.x, top.y});
        Release(ItemNamed("upper"), {0, 0});
        H().Step(30);
    }
};

TEST_F(SoakStackChecksTest, AStackIsAPlaceAndItsBrokenLinksAreFound) {
    LoadStack();
    auto& level = *Room();
    ASSERT_TRUE(soak::IsQuiet(level));
    EXPECT_EQ(soak::CheckQuietRoom(level), std::vector<std::string>{});
    const std::string lower = soak::KeyOf(*ItemNamed("lower"));
    EXPECT_EQ(soak::PlaceOf(*ItemNamed("upper"), level).Text(), "stack " + lower);

    struct Row {
        const char* name;
        std::function<void()> plant;
        const char* found;
    };
    const std::vector<Row> rows = {
        {"the connector below forgets its item", [] { ItemNamed("lower")->GetItemConnector()->SetItemOnStart({}); },
         "names a connector below that does not hold it"},
        {"an item says it stands on another but names no connector",
         [] { ItemNamed("lower")->SetAtAnotherItem(true); }, "lower: says it stands on an item but names no connector"},
        {"the stacked item's record puts it on the floor",
         [] { ItemNamed("upper")->GetItemSave()->SaveLocalPosition({1, 1, 0}); }, "but its record does not say so"},
        {"the record names another item below",
         [] { ItemNamed("upper")->GetItemSave()->SaveConnect(ItemNamed("upper")->IdForSave); }, "but its record does not say so"},
        {"the two stand on each other",
         [] {
             ItemNamed("lower")->SetItemConnectorParent(ItemNamed("upper")->GetItemConnector());
             ItemNamed("upper")->GetItemConnector()->SetItemOnStart(ItemNamed("lower"));
         },
         "its stack closes on itself"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoadStack();
        row.plant();
        std::string faults = Joined(soak::CheckQuietRoom(*Room()));
        EXPECT_NE(faults.find(row.found), std::string::npos) << faults;
    }

    // A flying item keeps the room from rest.
    LoadStack();
    ItemNamed("lower")->GetItemStatus()->Switch(objects::TypeObjectStatus::Dinamic);
    EXPECT_FALSE(soak::IsQuiet(*Room()));
}

TEST_F(SoakChecksTest, DifferencesNameEveryItemThatMoved) {
    soak::PlaceMap before{{"1 a", {soak::PlaceKind::Cell, "left"}}, {"2 b", {soak::PlaceKind::Floor, ""}}};
    soak::PlaceMap after{{"1 a", {soak::PlaceKind::Floor, ""}}, {"3 c", {soak::PlaceKind::Shelf, ""}}};
    EXPECT_EQ(soak::Differences(before, after),
              (std::vector<std::string>{"1 a: was cell left, now floor", "2 b: was floor, now missing", "3 c: new, shelf"}));
    EXPECT_TRUE(soak::Differences(before, before).empty());
}

}  // namespace
