/*
 * Checks how an item's visual turns a requested draw order into sorting orders on its renderers
 * and announces it through OnChangeLayer. The visuals are first driven directly, over one sprite,
 * several sprites or a skeleton, then picked from an object's hierarchy by ChooseItemVisual, and
 * at last reached through an Item. Where a listener is attached, it is added before the order
 * changes, so that it hears the announcement.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/Item.h"
#include "objects/ItemMultiSprite.h"
#include "objects/ItemSkeleton.h"
#include "objects/ItemSprite.h"
#include "objects/ItemVisualChoice.h"

using namespace engine;

namespace {

class ItemVisualTest : public ::testing::Test {
protected:
    // The order is set before the renderer is handed out because ItemMultiSprite takes its offsets
    // from the orders it finds.
    Ref<SpriteRenderer> Renderer(const char* name, int order) {
        auto renderer = Object::Create(name).AddComponent<SpriteRenderer>();
        renderer->SetSortingOrder(order);
        return renderer;
    }
    // Records every order the visual announces.
    static std::shared_ptr<std::vector<int>> Listen(objects::IItemVisual& visual) {
        // The handler holds a share of the list, so the list stays valid whether the test's copy
        // or the visual goes first.
        auto heard = std::make_shared<std::vector<int>>();
        visual.OnChangeLayer().Add([heard](int layer) { heard->push_back(layer); });
        return heard;
    }
    Harness harness_;
};

// The expected orders fit (7 - y) * 100: a height of 6 gives 100, 7 gives 0 and 7.5 gives -50, so
// orders may be negative. A lower item gets a higher order and is drawn over those above it.
TEST_F(ItemVisualTest, HeightBecomesDrawOrderLowerInFront) {
    struct Case {
        float y;
        int order;
    };
    for (Case c : {Case{-5.35f, 1235}, Case{7.5f, -50}, Case{7, 0}, Case{6, 100}, Case{0, 700}}) {
        objects::ItemSprite visual(Renderer("sprite", 0));
        auto heard = Listen(visual);
        visual.CalculateAndChangeLayer(c.y);
        EXPECT_EQ(visual.GetSprite()->SortingOrder(), c.order) << "y = " << c.y;
        EXPECT_EQ(*heard, std::vector<int>{c.order}) << "y = " << c.y;
    }
}

TEST_F(ItemVisualTest, SeveralSpritesKeepTheirOrderAmongThemselvesWhenAppending) {
    std::vector<Ref<SpriteRenderer>> renderers = {Renderer("back", 0), Renderer("middle", 1), Renderer("front", 3)};
    objects::ItemMultiSprite appending(renderers, true);
    auto heard = Listen(appending);
    // Each renderer gets the requested order plus its own first order: 900 + 0, 900 + 1 and 900 +
    // 3. The announcement carries the plain 900, not the sums.
    appending.ChangeLayer(900);
    EXPECT_EQ(renderers[0]->SortingOrder(), 900);
    EXPECT_EQ(renderers[1]->SortingOrder(), 901);
    EXPECT_EQ(renderers[2]->SortingOrder(), 903);
    // The offsets are those the renderers had first, not the orders just given.
    appending.ChangeLayer(100);
    EXPECT_EQ(renderers[2]->SortingOrder(), 103);
    EXPECT_EQ(*heard, (std::vector<int>{900, 100}));

    std::vector<Ref<SpriteRenderer>> flat = {Renderer("a", 0), Renderer("b", 4)};
    // With false the first orders 0 and 4 are dropped and both sprites land on 300.
    objects::ItemMultiSprite together(flat, false);
    together.ChangeLayer(300);
    EXPECT_EQ(flat[0]->SortingOrder(), 300);
    EXPECT_EQ(flat[1]->SortingOrder(), 300);

    // New renderers bring their own offsets.
    std::vector<Ref<SpriteRenderer>> replaced = {Renderer("c", 2), Renderer("d", 7)};
    appending.SetSprite(replaced);
    appending.ChangeLayer(500);
    EXPECT_EQ(replaced[0]->SortingOrder(), 502);
    EXPECT_EQ(replaced[1]->SortingOrder(), 507);
}

TEST_F(ItemVisualTest, SkeletonWithoutRendererLogsAndAnnouncesNothing) {
    LogCapture log;
    objects::ItemSkeleton missing;
    auto heard = Listen(missing);
    // With no skeleton the call ends in a log entry and no announcement, unlike the visual chosen
    // for a bare object further down, which still announces.
    missing.ChangeLayer(400);
    EXPECT_TRUE(log.Contains("_meshRenderer is null"));
    EXPECT_TRUE(heard->empty());

    auto skeleton = Object::Create("skeleton").AddComponent<Skeleton>();
    objects::ItemSkeleton present(skeleton);
    auto heardPresent = Listen(present);
    present.CalculateAndChangeLayer(5);
    EXPECT_EQ(skeleton->SortingOrder(), 200);
    EXPECT_EQ(*heardPresent, std::vector<int>{200});
}

}  // namespace

namespace {

TEST_F(ItemVisualTest, AnItemIsDrawnByItsSkeletonWhenItHasOneElseByItsSprite) {
    Object toy = Object::Create("toy");
    Object body = Object::Create("body", toy.transform());
    auto skeleton = body.AddComponent<Skeleton>();
    auto skeletal = objects::ChooseItemVisual(toy);
    ASSERT_TRUE(dynamic_cast<objects::ItemSkeleton*>(skeletal.get()));
    // VisualLayer lifts a skeleton by one, 600 to 601, and leaves a sprite at 600. ChangeLayer
    // itself adds nothing here, so the caller applies VisualLayer first.
    skeletal->ChangeLayer(objects::VisualLayer(*skeletal, 600));
    EXPECT_EQ(skeleton->SortingOrder(), 601);

    Object ball = Object::Create("ball");
    Object look = Object::Create("look", ball.transform());
    auto renderer = look.AddComponent<SpriteRenderer>();
    auto sprite = objects::ChooseItemVisual(ball);
    ASSERT_TRUE(dynamic_cast<objects::ItemSprite*>(sprite.get()));
    sprite->ChangeLayer(objects::VisualLayer(*sprite, 600));
    EXPECT_EQ(renderer->SortingOrder(), 600);

    // Nothing to draw with: the order is still announced.
    auto bare = objects::ChooseItemVisual(Object::Create("bare"));
    auto heard = Listen(*bare);
    bare->ChangeLayer(10);
    EXPECT_EQ(*heard, std::vector<int>{10});
}

}  // namespace

namespace {

// The item keeps the order it was asked for, while its renderer and listeners get the order after
// the skeleton's extra one. Asked for 500, a skeletal item reports Layer() 500 but draws and
// announces 501.
TEST_F(ItemVisualTest, AnItemDrawsItsOrderThroughItsVisual) {
    struct Case {
        bool skeletal;
        int drawn;
    };
    for (Case c : {Case{false, 500}, Case{true, 501}}) {
        Object toy = Object::Create("toy");
        toy.AddComponent<BoxCollider>()->SetTrigger(true);
        Object look = Object::Create("look", toy.transform());
        Ref<engine::Renderer> renderer;
        if (c.skeletal)
            renderer = look.AddComponent<Skeleton>();
        else
            renderer = look.AddComponent<SpriteRenderer>();
        auto item = toy.AddComponent<objects::Item>();
        item->Initialize(false);
        std::vector<int> heard;
        item->OnChangeLayer().Add([&heard](int layer) { heard.push_back(layer); });
        item->ChangeLayer(500);
        EXPECT_EQ(item->Layer(), 500) << c.skeletal;
        EXPECT_EQ(renderer->SortingOrder(), c.drawn) << c.skeletal;
        EXPECT_EQ(heard, std::vector<int>{c.drawn}) << c.skeletal;
    }
}

}  // namespace
