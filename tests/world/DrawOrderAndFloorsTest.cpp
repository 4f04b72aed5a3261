/*
 * Checks how height becomes draw order, which heights a floor band gives out, where a seat accepts
 * a character, and how temporary floors and poof effects are reused. The order tests move an
 * object and ask its layer to update, which passes the result on to child renderers. The pool
 * tests take objects out, let time pass or return them by hand, and compare both identity and pool
 * size.
 */
#include "RoomFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "world/FloorCollider.h"
#include "world/ItemController.h"
#include "world/ObjectLayer.h"
#include "world/ObjectLayerChild.h"
#include "world/SolidFloorsController.h"

using namespace engine;

namespace {

class DrawOrderAndFloorsTest : public RoomTest {};

TEST_F(DrawOrderAndFloorsTest, TheOrderComesFromTheHeight) {
    struct Case {
        float y;
        int offset;
        int order;
    };
    // The order is 700 - 100 * y + offset: y 6.5 gives 700 - 650 = 50, and an offset of -400 at y
    // 0 gives 300. At y 6.755 the result is about 24.5 and comes out as 24.
    const Case cases[] = {{6.5f, 0, 50}, {7.5f, 0, -50}, {6.755f, 0, 24}, {0, 0, 700}, {-5, 0, 1200}, {0, -400, 300}};
    for (const auto& c : cases) EXPECT_EQ(world::ObjectLayer::OrderFromHeight(c.y, c.offset), c.order) << c.y;

    LoadRoom();
    Object table = Object::Create("table", Room()->transform());
    table.transform().SetPosition({0, -2, 0});
    table.AddComponent<SpriteRenderer>();
    auto layer = table.AddComponent<world::ObjectLayer>();
    Object leg = Object::Create("leg", table.transform());
    auto legRenderer = leg.AddComponent<SpriteRenderer>();
    leg.AddComponent<world::ObjectLayerChild>()->_parentOrderOffset = -3;
    int changes = 0;
    layer->OnSortingOrderChanged().Add([&](int) { ++changes; });
    H().Step();
    EXPECT_EQ(layer->SortingOrder(), 900);
    // The child takes its parent's order plus its own offset: 900 - 3 = 897.
    EXPECT_EQ(legRenderer->SortingOrder(), 897);
    EXPECT_EQ(changes, 1);
    // The height has not changed, so the update must not raise the event again.
    layer->UpdateSortingLayer();
    EXPECT_EQ(changes, 1);
    table.transform().SetPosition({0, -3, 0});
    layer->UpdateSortingLayer();
    // Updating the parent layer carries the child along without a frame step: 1000 - 3 = 997.
    EXPECT_EQ(legRenderer->SortingOrder(), 997);
}

TEST_F(DrawOrderAndFloorsTest, FloorBandsAndSeats) {
    LoadRoom();
    Object seat = Object::Create("seat", Room()->transform());
    seat.transform().SetPosition({2, 0, 0});
    seat.AddComponent<BoxCollider>()->SetSize({2, 1});
    auto floor = seat.AddComponent<world::FloorCollider>();
    H().Step();
    // A height inside the band comes back unchanged; one outside is replaced by some height within
    // -0.5..0.5.
    EXPECT_EQ(floor->GetPositionY(0.3f), 0.3f);
    for (float outside : {3.0f, -3.0f}) {
        float y = floor->GetPositionY(outside);
        EXPECT_GE(y, -0.5f);
        EXPECT_LE(y, 0.5f);
    }
    struct Case {
        Vector2 point;
        bool sits;
    };
    // The box spans x 1..3 and y -0.5..0.5; a character sits from 1.5 below to 0.5 below its top.
    const Case cases[] = {{{2, -1.9f}, true}, {{2, -2.1f}, false}, {{2, 0.1f}, false},
                          {{2, -0.1f}, true}, {{1, 0}, true},      {{3, 0}, true},
                          {{3.01f, 0}, false}};
    // Upright the range runs from -2 to 0, so -1.9 passes while -2.1 and 0.1 fail. The side edges
    // x 1 and x 3 count as inside; 3.01 does not.
    for (const auto& c : cases) EXPECT_EQ(floor->CanSitDown(c.point), c.sits) << c.point.x << ", " << c.point.y;
}

// Floors are reused last in, first out, return at most once however many paths release them,
// and go back by themselves 10 s after they were handed out.
TEST_F(DrawOrderAndFloorsTest, TemporaryFloorsArePooled) {
    LoadRoom();
    auto pool = world::SolidFloorsController::Instance();
    ASSERT_TRUE(pool);
    auto first = pool->GetSolidFloor();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->object().ActiveSelf());
    pool->ReturnSolidFloor(first);
    // A second return of the same floor must not add a second entry, or two later callers would be
    // given one floor.
    pool->ReturnSolidFloor(first);
    EXPECT_EQ(pool->PooledCount(), 1u);
    EXPECT_FALSE(first->object().ActiveSelf());
    EXPECT_EQ(pool->GetSolidFloor(), first);
    // The pool is empty again, so this has to be another floor.
    auto second = pool->GetSolidFloor();
    EXPECT_NE(second, first);
    first->UpdatePositionY(-3);
    first->UpdatePositionX(4);
    EXPECT_EQ(first->transform().Position(), (Vector3{4, -3, 0}));
    // 9.5 s and then 1 s more place the checks on both sides of the 10 s limit.
    H().StepSeconds(9.5f);
    EXPECT_EQ(pool->PooledCount(), 0u);
    H().StepSeconds(1);
    EXPECT_EQ(pool->PooledCount(), 2u);
    EXPECT_FALSE(first->object().ActiveSelf());
    // The floor has already gone back by itself; returning it late leaves the count at 2.
    pool->ReturnSolidFloor(second);
    EXPECT_EQ(pool->PooledCount(), 2u);
}

TEST_F(DrawOrderAndFloorsTest, PoofEffectsAreReusedOnceFinished) {
    LoadRoom();
    H().Step();
    auto controller = world::ItemController::Instance();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->object(), Room()->ItemParent().object());
    auto a = controller->GetPoofEffect();
    auto b = controller->GetPoofEffect();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // A second is enough for both effects to finish, hide and return to the pool unasked.
    H().StepSeconds(1);
    EXPECT_EQ(controller->PooledCount(), 2u);
    EXPECT_FALSE(a->object().ActiveSelf());
    auto c = controller->GetPoofEffect();
    auto d = controller->GetPoofEffect();
    // Both effects end together, so either may be handed out first. What matters is that no third
    // one is made.
    EXPECT_TRUE((c == a && d == b) || (c == b && d == a));
}

}  // namespace
