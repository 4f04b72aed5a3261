#include "KitchenFixture.h"
#include "objects/Item.h"
#include "rooms/kitchen/CellSorter.h"
#include "rooms/kitchen/Sorter.h"

using namespace engine;

namespace {

class KitchenSceneTest : public KitchenPropTest {
protected:
    void EnterKitchen() {
        ASSERT_TRUE(H().LoadScene("Kitchen"));
        H().Step(2);
        services::TrackingController::IsInitialize = true;
        Analytics::Reset();
        H().StepSeconds(1);
    }
    // A finger carries what lies at one point to another, in small steps.
    void Drag(Vector2 from, Vector2 to) {
        H().TouchDown(0, ScreenOf(from));
        H().Step();
        for (int i = 1; i <= 6; ++i) {
            Vector2 at{from.x + (to.x - from.x) * static_cast<float>(i) / 6, from.y + (to.y - from.y) * static_cast<float>(i) / 6};
            H().TouchMove(0, ScreenOf(at));
            H().Step();
        }
        H().Step(3);
        H().TouchUp(0, ScreenOf(to));
        H().Step();
    }
};

TEST_F(KitchenSceneTest, TheSorterAsAuthoredIsSolvedByTapsAndDrags) {
    EnterKitchen();
    auto sorter = Object::FindFirst<kitchen::Sorter>();
    ASSERT_TRUE(sorter);
    Vector3 box = sorter->transform().Position();
    for (int i = 0; i < 5; ++i) {
        H().Tap(ScreenOf(Vector2{box.x + 1.35f, box.y + 1.15f}));
        H().StepSeconds(1.1f);
    }
    for (auto& cell : sorter->cellSorters) ASSERT_TRUE(cell->IsOpen());
    Vector3 hole = sorter->GetCell(0)->transform().Position();
    std::vector<Vector2> shapes;
    for (auto& cell : sorter->cellSorters) {
        Vector3 at = cell->spawnTransform.Position();
        shapes.push_back({at.x, at.y});
    }
    for (auto at : shapes) {
        Drag(at, {hole.x, hole.y});
        H().StepSeconds(1);
    }
    EXPECT_EQ(PuzzleEvents(), std::vector<std::string>{"game_sort_shape2"});
    EXPECT_EQ(H().WarningCount(), 0);
}

}  // namespace
