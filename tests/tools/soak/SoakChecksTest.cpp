#include <functional>
#include <string>
#include <vector>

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

TEST_F(SoakChecksTest, DifferencesNameEveryItemThatMoved) {
    soak::PlaceMap before{{"1 a", {soak::PlaceKind::Cell, "left"}}, {"2 b", {soak::PlaceKind::Floor, ""}}};
    soak::PlaceMap after{{"1 a", {soak::PlaceKind::Floor, ""}}, {"3 c", {soak::PlaceKind::Shelf, ""}}};
    EXPECT_EQ(soak::Differences(before, after),
              (std::vector<std::string>{"1 a: was cell left, now floor", "2 b: was floor, now missing", "3 c: new, shelf"}));
    EXPECT_TRUE(soak::Differences(before, before).empty());
}

}  // namespace
