/*
 * Builds a sorting box with six compartments inside a test kitchen room and plays it through taps,
 * drops and stepped time, checking how shapes are dealt, swallowed by the hole and won.
 * EnterSorter assembles the room and the box, and each test calls it before anything else because
 * the helpers read the sorter it leaves behind. Put sends one dealt shape through the hole and
 * TapBox pulls the lever. The checks then read the sorter's own fields, the compartments' doors
 * and the list of puzzle events sent so far.
 */
#include <map>

#include "KitchenFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/Item.h"
#include "rooms/kitchen/CellSorter.h"
#include "rooms/kitchen/Sorter.h"

using namespace engine;
using kitchen::CellSorter;
using kitchen::Sorter;
using world::TypeShape;

namespace {

// sorter_ stays empty until EnterSorter runs, and the helpers dereference it without a check, so a
// test has to call EnterSorter first.
class SorterTest : public KitchenPropTest {
protected:
    // The box at (-6, 0) with six compartments, the hole at (0, 0) and a spare triangle lying in
    // the room.
    void EnterSorter() {
        // The spare's _typeShape of 3 is the triangle: the win-show test drops it and finds it
        // counted under TypeShape::Triangle.
        LoadKitchenRoom({CellObject(1, "hole", {0, 0}, {{"_ignoreItemSave", true}})},
                        {ItemObject(2, "spare", {6, -2}, {{"_typeShape", 3}})});
        Object box = PropObject("Box", {-6, 0});
        box.AddComponent<BoxCollider>()->SetSize({3, 3});
        sorter_ = box.AddComponent<Wired<Sorter>>();
        sorter_->SetCells({CellNamed("hole")});
        // The local x runs from -1.0 for i = 0 to -1.0 + 0.4 * 5 = 1.0 for i = 5, which spreads
        // the compartments evenly. Each one needs its own door and spawn transform, since doors
        // open one at a time and shapes are dealt per compartment.
        for (int i = 0; i < 6; ++i) {
            Object c = Object::Create("compartment " + std::to_string(i), box.transform());
            c.transform().SetLocalPosition({-1.0f + 0.4f * static_cast<float>(i), -1, 0});
            auto cell = c.AddComponent<CellSorter>();
            cell->_door = Object::Create("door", c.transform()).transform();
            cell->spawnTransform = Object::Create("spawn", c.transform()).transform();
            sorter_->cellSorters.push_back(cell);
        }
        // The conditional picks one of the sorter's own lists and auto& binds to it, so the paths
        // land in the sorter and not in a copy. Each kind gets two, such as
        // Kitchen/Sorter/circle_1 and circle_2, which lets a dealt pair come from two different
        // toys.
        for (const char* kind : {"triangle", "square", "circle"}) {
            auto& list = std::string(kind) == "triangle" ? sorter_->templatesTriangle
                         : std::string(kind) == "square" ? sorter_->templatesSquare
                                                         : sorter_->templatesCircle;
            for (int i = 1; i <= 2; ++i) list.emplace_back(std::string("Kitchen/Sorter/") + kind + "_" + std::to_string(i));
        }
        // Highlights start inactive, so one that Lit later reports as on was switched on by the
        // sorter.
        for (const char* name : {"triangle", "square", "circle"}) {
            Object highlight = Object::Create(std::string("highlight ") + name, box.transform());
            highlight.SetActive(false);
            (std::string(name) == "triangle" ? sorter_->_highlightTriangle
             : std::string(name) == "square" ? sorter_->_highlightSquare
                                             : sorter_->_highlightCircle) = highlight;
        }
        for (int i = 0; i < 4; ++i) {
            Object lamp = Object::Create("lamp " + std::to_string(i), box.transform());
            lamp.SetActive(false);
            sorter_->_lamps.push_back(lamp);
        }
        sorter_->_sorterArm = Object::Create("arm", box.transform()).transform();
        sorter_->_soundPull = AssetRef<AudioClip>("audio/sounds/kitchen/sorter-pull");
        // The dealt shapes grow to full size.
        H().StepSeconds(1);
    }

    int OpenDoors() const {
        int open = 0;
        for (auto& cell : sorter_->cellSorters) open += cell->IsOpen() ? 1 : 0;
        return open;
    }
    // Returns the compartment with the shape after passing over skip earlier matches. The
    // decrement comes last in the && chain, so only compartments with the right shape use it up:
    // with skip = 1 the first square compares 1 with 0 and is passed, and the second compares 0
    // with 0 and is returned. Too few matches give an empty Ref.
    Ref<CellSorter> Holding(TypeShape shape, int skip = 0) const {
        for (auto& cell : sorter_->cellSorters)
            if (cell->GetItem() && cell->GetItem()->GetTypeShape() == shape && skip-- == 0) return cell;
        return {};
    }
    // The compartment is looked up afresh on each call. Once a shape has gone through the hole its
    // compartment no longer matches, so calling this twice with the same shape and which = 0 sends
    // both of the pair.
    void Put(TypeShape shape, int which = 0) {
        auto cell = Holding(shape, which);
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(cell);
        cell->OpenDoor();
        Drop(cell->GetItem(), "hole");
        // The cell takes it in 0.3 s, then it sinks in 0.5 s.
        H().StepSeconds(0.9f);
    }
    // A tap on the box through the room's event system.
    void TapBox() {
        // The box stands at (-6, 0) with a collider 3 high, so y = 0.8 is within its half height
        // of 1.5 and well above the row of compartments at y = -1.
        H().Tap(ScreenOf(Vector2{-6, 0.8f}));
        H().Step();
    }
    bool Lit(const Object& o) const { return o.ActiveSelf(); }

    Ref<Wired<Sorter>> sorter_;
};

TEST_F(SorterTest, SixShapesThroughTheHoleWinOnceAndDealAgain) {
    EnterSorter();
    // Two of each kind, each pair from two different toys, one door open.
    std::map<TypeShape, int> dealt;
    for (auto& cell : sorter_->cellSorters) {
        ASSERT_TRUE(cell->GetItem());
        ++dealt[cell->GetItem()->GetTypeShape()];
    }
    // Comparing whole maps also fails on a kind that should not be there or one that is missing.
    EXPECT_EQ(dealt, (std::map<TypeShape, int>{{TypeShape::Square, 2}, {TypeShape::Circle, 2}, {TypeShape::Triangle, 2}}));
    EXPECT_EQ(OpenDoors(), 1);

    Put(TypeShape::Triangle);
    Put(TypeShape::Triangle);
    Put(TypeShape::Square);
    Put(TypeShape::Square);
    Put(TypeShape::Circle);
    // One circle short: no win, the other two kinds lit.
    EXPECT_TRUE(Lit(sorter_->_highlightTriangle));
    EXPECT_TRUE(Lit(sorter_->_highlightSquare));
    EXPECT_FALSE(Lit(sorter_->_highlightCircle));
    EXPECT_TRUE(PuzzleEvents().empty());
    // The hole has to be empty again after each shape, or the next drop would find it occupied.
    EXPECT_FALSE(CellNamed("hole")->GetItem());

    Put(TypeShape::Circle);
    // Comparing the whole list proves that the event was sent once and that nothing else came with
    // it.
    EXPECT_EQ(PuzzleEvents(), std::vector<std::string>{"game_sort_shape2"});
    EXPECT_TRUE(HasSceneAndRoom());
    EXPECT_TRUE(sorter_->IsComplited());
    // Put steps only 0.9 s, so the win show has begun by now but is still running.
    EXPECT_TRUE(sorter_->_isProcessWinAnimation);

    // Taps during the show are ignored.
    int before = OpenDoors();
    TapBox();
    EXPECT_EQ(OpenDoors(), before);

    // Four seconds outlast the show, after which the box is back in its starting state: one door
    // open, all compartments full, lamps off.
    H().StepSeconds(4);
    EXPECT_FALSE(sorter_->_isProcessWinAnimation);
    EXPECT_EQ(OpenDoors(), 1);
    for (auto& cell : sorter_->cellSorters) EXPECT_TRUE(cell->GetItem()) << "every compartment dealt again";
    EXPECT_EQ(PuzzleEvents().size(), 1u);
    for (auto& lamp : sorter_->_lamps) EXPECT_FALSE(Lit(lamp));
}

// Door count through the test: one open after the deal, two after the first tap, still two after
// the ignored one, then four spaced taps reach six. The pull sound plays 1 + 4 + 1 = 6 times,
// because the last tap sounds with no door left to open.
TEST_F(SorterTest, TheLeverOpensOneMoreDoorAndIgnoresTapsWhileItMoves) {
    EnterSorter();
    TapBox();
    EXPECT_EQ(OpenDoors(), 2);
    EXPECT_EQ(Plays("audio/sounds/kitchen/sorter-pull"), 1);
    // The lever is still moving: ignored.
    TapBox();
    EXPECT_EQ(OpenDoors(), 2);
    // Waiting 1.1 s lets the lever come to rest; without the pause the next tap would be ignored
    // too.
    H().StepSeconds(1.1f);
    for (int i = 0; i < 4; ++i) {
        TapBox();
        H().StepSeconds(1.1f);
    }
    EXPECT_EQ(OpenDoors(), 6);
    // Every door open: the lever still moves and sounds.
    TapBox();
    EXPECT_TRUE(sorter_->_isProcessAnimation);
    EXPECT_EQ(Plays("audio/sounds/kitchen/sorter-pull"), 6);
}

TEST_F(SorterTest, AShapeLandingDuringTheWinShowCountsTowardsTheNextDealAndDoesNotWinAgain) {
    EnterSorter();
    Put(TypeShape::Triangle);
    Put(TypeShape::Triangle);
    Put(TypeShape::Square);
    Put(TypeShape::Square);
    Put(TypeShape::Circle);
    // The last circle and the spare triangle go in together: the spare sinks while the show starts.
    auto circle = Holding(TypeShape::Circle);
    circle->OpenDoor();
    Drop(circle->GetItem(), "hole");
    // The circle needs 0.3 + 0.5 = 0.8 s to be swallowed. At 0.75 s it has left the hole's cell
    // but is not finished, so the spare can enter and completes its own 0.8 s after the win has
    // started.
    H().StepSeconds(0.75f);
    Drop(ItemNamed("spare"), "hole");
    H().StepSeconds(6);
    EXPECT_EQ(PuzzleEvents().size(), 1u);
    EXPECT_FALSE(sorter_->_isProcessWinAnimation);
    // The win clears the counts of the finished round, so the circle is back at 0 and the
    // triangle's 1 is the spare alone.
    EXPECT_EQ(sorter_->_completedItems[TypeShape::Triangle], 1);
    EXPECT_EQ(sorter_->_completedItems[TypeShape::Circle], 0);
}

TEST_F(SorterTest, AShapeTakenOutThatComesBackRefillsItsCompartment) {
    EnterSorter();
    auto cell = Holding(TypeShape::Square);
    cell->OpenDoor();
    auto shape = cell->GetItem();
    Carry(shape, {8, -3});
    Release(shape, {0, 0});
    H().Step();
    shape->Respawn(0, 3);
    H().StepSeconds(1);
    EXPECT_FALSE(cell->IsOpen());
    ASSERT_TRUE(cell->GetItem());
    // The compartment holds a new object of the same kind, not the one that was carried off, and
    // its door has closed again.
    EXPECT_FALSE(cell->GetItem() == shape);
    EXPECT_EQ(cell->GetItem()->GetTypeShape(), TypeShape::Square);
}

}  // namespace
