/*
 * Pins down the rules around the shelf band: how Move reorders a list, where the band begins for
 * objects and for the finger, what slot a picture gets, how an item returns to its slot and what
 * happens without a tray. Move is tested on plain lists, while the rest needs a running scene and
 * stepped frames, because drags, slots and shadows settle over time.
 */
#include <vector>

#include <gtest/gtest.h>

#include "shelf/GameplayExtensions.h"
#include "ShelfFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "shelf/ItemInShelf.h"
#include "world/DragHandler.h"

using namespace engine;

namespace {

TEST(GameplayExtensionsTest, MoveTakesOutAndInsertsBeforeTheNewIndex) {
    struct Case {
        int from, to;
        std::vector<int> expected;
    };
    // The target index counts in the list as it was before the removal. For 1 to 4, taking out 1
    // leaves 0 2 3 4, and it goes in ahead of the old index 4, giving 0 2 3 1 4. A target equal to
    // the size, as in 2 to 5, puts the element last.
    const Case cases[] = {
        {1, 4, {0, 2, 3, 1, 4}},
        {4, 1, {0, 4, 1, 2, 3}},
        {2, 5, {0, 1, 3, 4, 2}},
        {0, 0, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        std::vector<int> list{0, 1, 2, 3, 4};
        shelf::GameplayExtensions::Move(list, c.from, c.to);
        EXPECT_EQ(list, c.expected) << c.from << " to " << c.to;
    }
}

TEST_F(ShelfTest, TheBandStartsAtTheLineForObjectsAndBelowItForTheFinger) {
    // No room and no tray yet: the finger is never on the band.
    EXPECT_FALSE(shelf::GameplayExtensions::IsDragOnBottomScreen());
    EnterSeen();
    Object probe = Object::Create("probe");
    // The line itself belongs to the band: -5.35 counts as on it, -5.34 does not.
    for (float y : {-5.34f, -5.35f, -5.36f}) {
        probe.transform().SetPosition({0, y, 0});
        EXPECT_EQ(shelf::GameplayExtensions::IsOnBottomScreen(probe.transform()), y <= -5.35f) << y;
    }
    // An empty transform must answer false rather than fail.
    EXPECT_FALSE(shelf::GameplayExtensions::IsOnBottomScreen(Transform{}));
    OpenItemsTab();
    // A finger low on the screen, held over a dragged object.
    auto item = ShelfItems()[0];
    Vector2 at = ScreenOf(item->object());
    H().TouchDown(0, at);
    H().Step();
    H().StepSeconds(1.2f);  // a hold of more than 1 s starts the drag on the band
    ASSERT_TRUE(world::DragHandler::IsHold());
    EXPECT_TRUE(shelf::GameplayExtensions::IsDragOnBottomScreen());
    // The finger stays down and does not move, so the changed answer comes from the closing tray
    // alone.
    engine::Forget(Shelf()->HideShelf());
    H().Step();
    EXPECT_FALSE(shelf::GameplayExtensions::IsDragOnBottomScreen()) << "false while the tray is closed";
    H().TouchUp(0, at);
    H().Step();
}

TEST_F(ShelfTest, ASlotTakesItsSizeFromTheItemsPicture) {
    EnterSeen();
    struct Case {
        const char* sprite;
        Vector2 expected;
    };
    // Both slots are 250 wide whatever the picture's width. The tall picture's height of 430 is
    // halved to 215, while the low one keeps its 100.
    const Case cases[] = {
        {"sprites/test/tall#300x430", {250, 215}},
        {"sprites/test/low#150x100", {250, 100}},
    };
    for (const auto& c : cases) {
        Object o = Object::Create(c.sprite, world::Level::Instance()->ItemParent());
        o.AddComponent<SpriteRenderer>()->SetSprite(Sprites::Load(c.sprite));
        o.AddComponent<BoxCollider>()->SetTrigger(true);
        auto item = o.AddComponent<objects::Item>();
        item->IsShelfItem = true;
        H().Step();
        Row()->AddItemToShelf(item);
        auto slot = o.GetComponent<shelf::ItemInShelf>();
        ASSERT_TRUE(slot) << c.sprite;
        EXPECT_TRUE(slot->IsSizeConfigured());
        EXPECT_NEAR(slot->ParentSize().x, c.expected.x, 0.5f) << c.sprite;
        EXPECT_NEAR(slot->ParentSize().y, c.expected.y, 0.5f) << c.sprite;
    }
}

TEST_F(ShelfTest, ABinSendsAShelfItemBackIntoItsSlot) {
    EnterSeen();
    auto item = ShelfItems()[0];
    Shelf()->GetFromShelf(item);
    item->SetIsInShelf(false);
    item->object().SetActive(true);
    item->transform().SetPosition({2, 0, 0});
    H().Step();
    shelf::GameplayExtensions::UtilizeShelfItem(item);
    // Checked before any frame runs: the flag is set within the call itself, while the object is
    // looked for in its slot only after the wait.
    EXPECT_TRUE(item->IsInShelf());
    EXPECT_FALSE(item->IsBlocked());
    H().StepSeconds(0.5f);
    EXPECT_TRUE(item->object().ActiveSelf()) << "shown once it settled in its slot";
    EXPECT_EQ(item->transform().Parent(), RectTransform::Of(Row()->Interactor()->SlotOf(item)->Rect->object())->transform());
}

}  // namespace

namespace {

TEST_F(ShelfTest, WithoutATrayAnItemWaitsASecondForItsShadowAndCarriesOn) {
    // A scene with nothing but a camera, so there is no shelf for the item to find.
    ASSERT_TRUE(H().LoadSceneFromString(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
        "position": [0, 0, -10], "components": [{"type": "Engine.Camera"}]}]})"));
    H().Step();
    Object o = Object::Create("lonely");
    o.AddComponent<SpriteRenderer>()->SetSprite(Sprites::Load("sprites/test/box#100x100"));
    auto slot = o.AddComponent<shelf::ItemInShelf>();
    // The two waits bracket the limit of 1 s: still silent at 0.9 s, logged by 1.2 s.
    H().StepSeconds(0.9f);
    EXPECT_FALSE(H().Logged("has no shadow"));
    H().StepSeconds(0.3f);
    EXPECT_TRUE(H().Logged("ItemInShelf: no shelf within 1 s, lonely has no shadow"));
    EXPECT_FALSE(slot->Shadow());
    EXPECT_TRUE(o) << "nothing else changes";
}

}  // namespace
