/*
 * Tests the soak checks, which look at a room at rest and list broken rules as text. The room
 * tests carry an item to its place, let it settle, and first show that a healthy room gives an
 * empty list. Then each row of a table loads the room again, plants one fault and looks for a
 * phrase in the joined list. The remaining tests need no room: they compare hand-made maps from
 * item key to place, with each other or with the layout that a mode left.
 */
#include <functional>
#include <string>
#include <vector>

#include "objects/ItemConnector.h"
#include "tests/world/PropFixture.h"
#include "tools/soak/ItemPlaces.h"
#include "tools/soak/ThemedModes.h"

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
        // Thirty frames are half a second at 60 frames a second, longer than the 0.3 s snap into a
        // cell, so the checks meet a settled room.
        H().Step(30);
    }
    // One string lets a row search all faults at once, whatever their order or number. No faults
    // give an empty string, in which no expected phrase is found, so a missed fault fails the row.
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
    // The lambdas look their cells and items up when they run, not when the table is built. That
    // matters because each row loads a new room, and a reference taken earlier would belong to an
    // old one.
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
        // A fresh room for each row keeps an earlier plant from supplying the phrase that a later
        // row looks for; two rows even expect the same phrase.
        LoadRestingRoom();
        row.plant();
        std::string faults = Joined(soak::CheckQuietRoom(*Room()));
        EXPECT_NE(faults.find(row.found), std::string::npos) << faults;
    }
}

// Two items with a stacking point on top, the upper one let go onto the lower one's top.
class SoakStackChecksTest : public SoakChecksTest {
protected:
    // Builds an item whose child carries a trigger box and the connector. Item 1 gets connector
    // 201 on child 301; the item's own field must name the same 201, or it would not refer to this
    // connector.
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
    // The stacking is written down three times: in the connector below that holds the item, in the
    // item's link to that connector, and in its save record. The first row breaks the connector's
    // side; the third and fourth spoil only the record.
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
             // The upper item already stands on the lower one, so this makes a loop of two. Both
             // ends of the new link are set, or it would also be one-sided, as in the first row.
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
    // The keys give the three cases: 1 is in both maps with another place, 2 only in the first, 3
    // only in the second. Floor and shelf have an empty name, so their text is the kind alone.
    soak::PlaceMap before{{"1 a", {soak::PlaceKind::Cell, "left"}}, {"2 b", {soak::PlaceKind::Floor, ""}}};
    soak::PlaceMap after{{"1 a", {soak::PlaceKind::Floor, ""}}, {"3 c", {soak::PlaceKind::Shelf, ""}}};
    EXPECT_EQ(soak::Differences(before, after),
              (std::vector<std::string>{"1 a: was cell left, now floor", "2 b: was floor, now missing", "3 c: new, shelf"}));
    EXPECT_TRUE(soak::Differences(before, before).empty());
}

// A machine's passing cell writes no record: what it holds is in the machine, and once it lets go
// an item that still names it is a broken link.
TEST_F(SoakChecksTest, APassingCellHoldsItsItemAsAMachine) {
    LoadPropRoom({CellObject(1, "funnel", {-2, 0}, {{"_ignoreItemSave", true}})}, {ItemObject(3, "fruit", {6, -3})});
    Carry(ItemNamed("fruit"), {-2, 0});
    Release(ItemNamed("fruit"), {0, 0});
    H().Step(30);
    auto& level = *Room();
    ASSERT_TRUE(CellNamed("funnel")->GetItem() == ItemNamed("fruit"));
    EXPECT_EQ(soak::PlaceOf(*ItemNamed("fruit"), level).Text(), "machine funnel");
    EXPECT_EQ(soak::CheckQuietRoom(level), std::vector<std::string>{});

    // Back on the floor without the machine's letting go of the link.
    CellNamed("funnel")->ClearCell(ItemNamed("fruit"));
    ItemNamed("fruit")->transform().SetParent(level.ItemParent(), true);
    // ClearCell empties the cell's side only: the fruit still names the funnel, and that half of
    // the link is the fault expected.
    std::string faults = Joined(soak::CheckQuietRoom(level));
    EXPECT_NE(faults.find("fruit: floor but names cell funnel"), std::string::npos) << faults;
}

// Each mode's visit must find what that mode left; a visit that finds the other mode's layout, or
// a first visit that does not find the room as authored, is named.
TEST(ModeLayoutsTest, AVisitFindsOnlyWhatItsOwnModeLeft) {
    using soak::PlaceKind;
    const soak::PlaceMap authored{{"1 ball", {PlaceKind::Floor, ""}}, {"2 box", {PlaceKind::Floor, ""}}};
    const soak::PlaceMap defaultLeft{{"1 ball", {PlaceKind::Cell, "left"}}, {"2 box", {PlaceKind::Floor, ""}}};
    const soak::PlaceMap themedFirst{{"1 ball", {PlaceKind::Floor, ""}}, {"2 box", {PlaceKind::Floor, ""}}, {"9 pumpkin", {PlaceKind::Floor, ""}}};
    const soak::PlaceMap themedLeft{{"1 ball", {PlaceKind::Floor, ""}}, {"2 box", {PlaceKind::Stack, "1 ball"}}, {"9 pumpkin", {PlaceKind::Cell, "left"}}};
    soak::ModeLayouts layouts;
    layouts.Authored(authored);
    // Only the default mode has left a layout so far, so the themed rows count as first visits and
    // are measured against the authored room.
    layouts.Left(false, defaultLeft);
    struct Row {
        const char* name;
        bool themed;
        soak::PlaceMap now;
        size_t faults;
    };
    const std::vector<Row> rows = {
        {"the default mode finds what it left", false, defaultLeft, 0},
        {"the default mode finds the room as authored", false, authored, 1},
        {"a first themed visit finds the room as authored, its own items new", true, themedFirst, 0},
        {"a first themed visit finds the default mode's records", true, defaultLeft, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one object, so Check must not store what it is shown. Were the third
        // row's layout kept, the fourth would differ from it in both ball and pumpkin and give 2
        // faults, not 1.
        EXPECT_EQ(layouts.Check(row.themed, row.now).size(), row.faults);
    }
    layouts.Left(true, themedLeft);
    EXPECT_TRUE(layouts.Check(true, themedLeft).empty());
    // Against the themed layout now on record, the box has left its stack and the pumpkin its
    // cell, which makes 2.
    EXPECT_EQ(layouts.Check(true, themedFirst).size(), 2u);
    // Recording the themed layout must not have replaced the default one.
    EXPECT_TRUE(layouts.Check(false, defaultLeft).empty());
}

}  // namespace
