/*
 * Tests how a cell judges, takes and gives up items, in small rooms built from JSON whose prop
 * writes down the calls it gets. CheckItem judges an item and leaves the fit in the cell; SetItem
 * then places the item and reports that fit to the prop, so the tests call the two in this order.
 * When every cell of the prop holds a perfect fit, the prop completes. The last test seats a
 * starting character instead, and watches through a registered life-time controller how long the
 * scene is kept waiting.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PropFixture.h"
#include "engine/render/Sprite.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "frame/services/AllServices.h"
#include "objects/Character.h"

using namespace engine;
using world::Cell;

namespace {

constexpr int Red = 13, Blue = 2, Square = 1, Circle = 2, Food = 6, Toy = 16;

// Builds one wish of a cell: "Color", 13 and true give typeColor 13 with onlyTrueObject true. That
// flag decides what a mismatch does: false lets the item in with a lesser fit, true refuses it.
nlohmann::json Want(const char* criterion, int value, bool only) {
    std::string field = std::string("type") + criterion;
    return {{field, value}, {"onlyTrueObject", only}};
}

class CellTest : public PropRoomTest {};

// What a cell makes of an item: accepted or not, and the fit the set would report.
TEST_F(CellTest, CheckItemTestsColourShapeTagAndSize) {
    struct Row {
        const char* name;
        nlohmann::json cell, item;
        bool accepted;
        Cell::TypeItem fit;
    };
    // The fit is Perfect unless something lowers it: a tolerated mismatch makes it True, a refusal
    // False. An item with extra tags is judged by those alone, so a Toy with the extra tag Food
    // does not match a wish for Toy. The size limit is inclusive: 1 fits into 1, 1.5 does not.
    const std::vector<Row> rows = {
        {"wants nothing", {}, {{"_typeColor", Blue}, {"_typeTag", Toy}}, true, Cell::TypeItem::Perfect},
        {"colour equal", {{"_color", Want("Color", Red, true)}}, {{"_typeColor", Red}}, true, Cell::TypeItem::Perfect},
        {"colour differs", {{"_color", Want("Color", Red, false)}}, {{"_typeColor", Blue}}, true, Cell::TypeItem::True},
        {"colour differs, only true", {{"_color", Want("Color", Red, true)}}, {{"_typeColor", Blue}}, false, Cell::TypeItem::False},
        {"shape differs", {{"_shape", Want("Shape", Square, false)}}, {{"_typeShape", Circle}}, true, Cell::TypeItem::True},
        {"shape differs, only true", {{"_shape", Want("Shape", Square, true)}}, {{"_typeShape", Circle}}, false, Cell::TypeItem::False},
        {"main tag equal", {{"_tag", Want("Tag", Toy, true)}}, {{"_typeTag", Toy}}, true, Cell::TypeItem::Perfect},
        {"main tag differs", {{"_tag", Want("Tag", Food, false)}}, {{"_typeTag", Toy}}, true, Cell::TypeItem::True},
        {"extra tag wanted", {{"_tag", Want("Tag", Food, true)}}, {{"_typeTag", Toy}, {"_typeTags", {Food}}}, true, Cell::TypeItem::Perfect},
        {"main tag ignored beside extras", {{"_tag", Want("Tag", Toy, false)}}, {{"_typeTag", Toy}, {"_typeTags", {Food}}}, true,
         Cell::TypeItem::True},
        {"main tag ignored, only true", {{"_tag", Want("Tag", Toy, true)}}, {{"_typeTag", Toy}, {"_typeTags", {Food}}}, false,
         Cell::TypeItem::False},
        {"size at the limit", {{"_maxSize", {1, 1}}}, {{"_size", {1, 1}}}, true, Cell::TypeItem::Perfect},
        {"too tall", {{"_maxSize", {2, 1}}}, {{"_size", {1, 1.5}}}, false, Cell::TypeItem::False},
        {"colour lowered, then shape refuses", {{"_color", Want("Color", Red, false)}, {"_shape", Want("Shape", Square, true)}},
         {{"_typeColor", Blue}, {"_typeShape", Circle}}, false, Cell::TypeItem::False},
        {"a vehicle", {}, {{"_itemType", 2}}, false, Cell::TypeItem::False},
        {"characters only", {{"_isOnlyForCharacter", true}}, {}, false, Cell::TypeItem::False},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoadPropRoom({CellObject(1, "cell", {0, 0}, row.cell)}, {ItemObject(2, "item", {5, 0}, row.item)});
        auto cell = CellNamed("cell");
        auto item = ItemNamed("item");
        ASSERT_TRUE(cell && item);
        EXPECT_EQ(cell->CheckItem(item), row.accepted);
        EXPECT_EQ(cell->GetFit(), row.fit);
        // The set reports what the check found; a refused item is never reported as filled.
        cell->SetItem(item, false, false);
        auto status = prop_->GetCellStatus(cell);
        // SetItem was called for refused items too, so those rows show that a False fit leaves the
        // cell's status at Empty.
        EXPECT_EQ(status, row.fit == Cell::TypeItem::Perfect ? world::TypeCellStatus::FilledTrue
                          : row.fit == Cell::TypeItem::True  ? world::TypeCellStatus::FilledFalse
                                                             : world::TypeCellStatus::Empty);
    }
}

// An item that fitted once and no longer does (recoloured, restored) cannot complete the prop.
TEST_F(CellTest, ARefusalLeavesTheFitAtFalseSoARestoredItemThatNoLongerFitsIsNotFilled) {
    LoadPropRoom({CellObject(1, "cell", {0, 0}, {{"_color", Want("Color", Red, true)}})},
                 {ItemObject(2, "red", {5, 0}, {{"_typeColor", Red}}), ItemObject(3, "blue", {7, 0}, {{"_typeColor", Blue}})});
    auto cell = CellNamed("cell");
    // The red item leaves a Perfect fit behind. The blue one's refusal must overwrite it, or
    // SetItem would report blue with red's fit, and a prop with a single cell would complete at
    // once.
    EXPECT_TRUE(cell->CheckItem(ItemNamed("red")));
    EXPECT_FALSE(cell->CheckItem(ItemNamed("blue")));
    cell->SetItem(ItemNamed("blue"), true, false);
    EXPECT_EQ(prop_->GetCellStatus(cell), world::TypeCellStatus::Empty);
    EXPECT_EQ(prop_->completions, 0);
}

// Two cells: completion only when both hold perfect fits, and again on every further perfect state.
TEST_F(CellTest, CompletionFiresOncePerPerfectState) {
    LoadPropRoom({CellObject(1, "left", {0, 0}, {{"_color", Want("Color", Red, false)}}),
                  CellObject(2, "right", {3, 0}, {{"_color", Want("Color", Red, false)}})},
                 {ItemObject(3, "a", {6, 0}, {{"_typeColor", Red}}), ItemObject(4, "b", {8, 0}, {{"_typeColor", Red}}),
                  ItemObject(5, "c", {10, 0}, {{"_typeColor", Blue}})});
    auto left = CellNamed("left"), right = CellNamed("right");
    // A failed ASSERT in a lambda returns from the lambda only: the set is skipped, but the test
    // goes on.
    auto put = [](Ref<Cell> cell, Ref<objects::Item> item) {
        ASSERT_TRUE(cell->CheckItem(item));
        cell->SetItem(item, false, false);
    };
    prop_->calls.clear();
    put(left, ItemNamed("a"));
    EXPECT_EQ(prop_->completions, 0);
    put(right, ItemNamed("c"));
    EXPECT_EQ(prop_->completions, 0);
    // Both cells are occupied, but only left counts: the blue item in right is tolerated, not
    // perfect.
    EXPECT_EQ(prop_->CheckFilledCells(), 1);
    right->ClearCell(Ref<objects::Item>{});
    put(right, ItemNamed("b"));
    EXPECT_EQ(prop_->completions, 1);
    left->ClearCell(ItemNamed("a"));
    put(left, ItemNamed("a"));
    EXPECT_EQ(prop_->completions, 2);
    EXPECT_EQ(prop_->calls, (std::vector<std::string>{"Set left true", "Set right false", "Clear right", "Set right true", "Complete",
                                                      "Clear left", "Set left true", "Complete"}));
}

// The start sequence: cells bound in order, the prop's own set-up, then the starting occupants,
// reported as start; a prop whose cells all start perfect completes while it starts.
TEST_F(CellTest, TheStartSequenceSetsUpThePropThenReportsStartingItems) {
    // The items' components have the object's id plus 100, so 103 and 104 name a and b.
    LoadPropRoom({CellObject(1, "left", {0, 0}, {{"_item", 103}}), CellObject(2, "right", {3, 0}, {{"_item", 104}})},
                 {ItemObject(3, "a", {6, 0}), ItemObject(4, "b", {8, 0})});
    EXPECT_EQ(prop_->calls, (std::vector<std::string>{"Initialize", "Set left true start", "Set right true start", "Complete"}));
    // The id is the cell's place in the prop's order, counted from 0, not the object's id 2.
    EXPECT_EQ(CellNamed("right")->GetId(), 1);
    EXPECT_EQ(ItemNamed("a")->transform().Parent(), CellNamed("left")->transform());
    EXPECT_EQ(ItemNamed("a")->GetCell(), CellNamed("left"));
    EXPECT_EQ(ItemNamed("b")->transform().Position().x, 3.0f);
}

TEST_F(CellTest, AnOccupiedCellThrowsTheOldItemOutUnlessItRefusesReplacement) {
    for (bool offReplace : {false, true}) {
        SCOPED_TRACE(offReplace);
        LoadPropRoom({CellObject(1, "cell", {0, 0}, {{"_isOffReplace", offReplace}})},
                     {ItemObject(2, "old", {5, 0}), ItemObject(3, "new", {7, 0})});
        auto cell = CellNamed("cell");
        auto old = ItemNamed("old"), made = ItemNamed("new");
        cell->CheckItem(old);
        cell->SetItem(old, false, false);
        int thrown = 0;
        old->OnThrowAway().Add([&] { ++thrown; });
        EXPECT_EQ(cell->CheckItem(made), !offReplace);
        // Called in spite of a refusal: with _isOffReplace the old item must stay, and without it
        // the new one takes the place and the old one is thrown away once.
        cell->SetItem(made, false, false);
        EXPECT_EQ(cell->GetItem(), offReplace ? old : made);
        EXPECT_EQ(thrown, offReplace ? 0 : 1);
        EXPECT_EQ(old->transform().Parent() == cell->transform(), offReplace);
        // Naming an item that is not the occupant changes nothing; none empties the cell.
        cell->ClearCell(offReplace ? made : old);
        EXPECT_TRUE(cell->GetItem());
        cell->ClearCell(Ref<objects::Item>{});
        EXPECT_FALSE(cell->GetItem());
    }
}

// The animated snap takes 0.3 s; an Up cell hangs the item below its point by the sprite's height.
TEST_F(CellTest, SnapPlacesTheItemOnOrBelowThePoint) {
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        LoadPropRoom({CellObject(1, "cell", {0, 2}, {{"_typePosition", position}, {"_layer", 40}})}, {ItemObject(2, "item", {5, 0})});
        auto cell = CellNamed("cell");
        auto item = ItemNamed("item");
        auto renderer = item->object().AddComponent<SpriteRenderer>();
        // Position 1 needs a known height: 150 pixels are 1.5 units here, the distance below the
        // point expected further down.
        renderer->SetSprite(Sprite::CreateStandIn("item", {100, 150}));
        item->Initialize(false);
        cell->CheckItem(item);
        cell->SetItem(item, false, true);
        // With the animation, which the third argument asks for, the prop hears of the item only
        // when the snap has ended.
        EXPECT_EQ(prop_->GetCellStatus(cell), world::TypeCellStatus::Empty);
        // Twenty frames are about 0.33 s, just past the 0.3 s of the snap.
        H().Step(20);
        EXPECT_EQ(prop_->GetCellStatus(cell), world::TypeCellStatus::FilledTrue);
        Vector3 p = item->transform().LocalPosition();
        // The position is relative to the cell, so the cell's own height of 2 does not enter into
        // it.
        EXPECT_NEAR(p.x, 0, 1e-4);
        EXPECT_NEAR(p.y, position == 1 ? -1.5f : 0.0f, 1e-4);
        EXPECT_EQ(item->Layer(), 40);
    }
}

}  // namespace

namespace {

// Writes down the start-up processes of the scene that are still running.
struct LifeTime : frame::ISceneLifeTimeController {
    // Holds the names registered and not yet removed, while seen keeps every name in order, so a
    // process that has ended can still be looked up.
    std::set<std::string> running;
    std::vector<std::string> seen;
    engine::Task<> InitializeActiveScene() override { co_return; }
    engine::Task<> DisposeActiveScene() override { co_return; }
    void RegisterInitializable(const std::string& name) override {
        running.insert(name);
        seen.push_back(name);
    }
    void UnRegisterInitializable(const std::string& name) override { running.erase(name); }
    void RegisterDisposable(engine::Ref<frame::IDisposableObjectOnScene>) override {}
    void UnRegisterDisposable(engine::Ref<frame::IDisposableObjectOnScene>) override {}
};

// A starting character is reported at once, then seated after its initialisation and 5 more
// frames; the scene's initialisation waits for it.
class SeatCellTest : public PropRoomTest {
protected:
    // Must happen before the prop starts, because the starting character's seating registers
    // itself with this controller.
    void BeforePropStarts() override { frame::AllServices::Container().RegisterSingle<frame::ISceneLifeTimeController>(lifeTime); }
    // Shared with the service container, so the test reads the same object that the cell writes
    // to.
    std::shared_ptr<LifeTime> lifeTime = std::make_shared<LifeTime>();
};

TEST_F(SeatCellTest, AStartingCharacterIsSeatedAfterItsInitialisationAndTheSceneWaitsForIt) {
    nlohmann::json character = {{"id", 9}, {"name", "guest"}, {"components", {{{"type", "Sandbox.Gameplay.Characters.Character"}, {"id", 109}}}}};
    LoadPropRoom(nlohmann::json::array({CellObject(1, "seat", {0, 0}, {{"_character", 109}})}), nlohmann::json::array(), false,
                 nlohmann::json::array({character}));
    auto cell = CellNamed("seat");
    auto guest = Object::Find("guest").GetComponent<objects::Character>();
    EXPECT_EQ(prop_->calls, (std::vector<std::string>{"Initialize", "Set seat false start"}));
    H().Step();
    ASSERT_EQ(lifeTime->seen.size(), 1u);
    // rfind from position 0 is a test for a prefix: the text after the dash is left open.
    EXPECT_EQ(lifeTime->seen[0].rfind("Cell.SetStartingCharacter-", 0), 0u);
    // Ten frames have passed after this, more than the 5 of the delay, so it is the initialisation
    // that holds the process up, not time.
    H().Step(9);
    EXPECT_EQ(lifeTime->running.size(), 1u);
    guest->InitializeCharacter();
    H().Step(3);
    // Three frames after the initialisation the 5-frame delay still runs; with the next five it is
    // over.
    EXPECT_EQ(lifeTime->running.size(), 1u);
    H().Step(5);
    EXPECT_TRUE(lifeTime->running.empty());
    EXPECT_EQ(guest->GetCell(), cell);
    EXPECT_EQ(cell->GetCharacter(), guest);
    // The two calls at the start, and one more by the time the character is seated.
    EXPECT_EQ(prop_->calls.size(), 3u);
    EXPECT_FALSE(cell->GetComponent<Collider>()->Enabled());
}

}  // namespace
