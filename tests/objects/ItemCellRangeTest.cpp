#include "tests/world/PropFixture.h"

using namespace engine;

namespace {

constexpr int Red = 13, Blue = 2;

class ItemCellRangeTest : public PropRoomTest {};

// A cell the item rested in and then left in one jump is no longer in range: a later release on
// the empty floor, or over a cell that refuses the item, leaves it where it was let go instead of
// sending it back into that far cell.
TEST_F(ItemCellRangeTest, ACellLeftWhileAtRestDoesNotTakeALaterRelease) {
    LoadPropRoom({CellObject(1, "red only", {0, 0}, {{"_color", {{"typeColor", Red}, {"onlyTrueObject", true}}}}),
                  CellObject(2, "far", {6, 0})},
                 {ItemObject(3, "ball", {-6, -3}, {{"_typeColor", Blue}})});
    auto ball = ItemNamed("ball");
    auto far = CellNamed("far");
    Carry(ball, {6, 0});
    Release(ball, {0, 0});
    H().Step(30);
    ASSERT_EQ(far->GetItem(), ball);

    Carry(ball, {10, 3});
    Release(ball, {0, 0});
    H().Step(30);
    EXPECT_FALSE(far->GetItem());
    EXPECT_NEAR(ball->transform().Position().x, 10, 1e-3f);

    Carry(ball, {0, 0});
    Release(ball, {0, 0});
    H().Step(30);
    EXPECT_FALSE(far->GetItem());
    EXPECT_FALSE(ball->GetCell());
    EXPECT_NEAR(ball->transform().Position().x, 0, 1e-3f);
}

}  // namespace
