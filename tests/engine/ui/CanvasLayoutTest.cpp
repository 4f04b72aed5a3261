/*
 * Checks where canvas elements end up, in pixels or world units, after the scaler, anchors, pivots
 * and parents have had their say. The tests set anchored positions and size deltas, usually run a
 * frame so that layout takes effect, then compare screen rectangles, local positions or change
 * counts with values worked out by hand. Without a scaler one canvas unit is one pixel, and the
 * screen starts at 2340 x 1080 unless a test sets another size.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::uitest {
namespace {

using CanvasLayoutTest = UiTest;

// One row of the scaler table: a screen size, a width-to-height match (0 is width, 1 is height)
// and the canvas scale expected from them. Rows that give no reference use 1440 x 1080.
struct ScaleCase {
    const char* name;
    int width, height;
    float match;
    float scale;
    Vector2 reference{1440, 1080};
};

// The halfway row fixes how the two ratios blend: 2340 / 1440 = 1.625 by width and 1080 / 1080 = 1
// by height give sqrt(1.625 * 1), about 1.275, a geometric mean and not the plain average of
// 1.3125.
TEST_F(CanvasLayoutTest, ScalerAndAnchorsPlaceElementsOnPhoneAndTablet) {
    const ScaleCase cases[] = {
        {"phone by height", 2340, 1080, 1, 1},
        {"phone by width", 2340, 1080, 0, 2340.0f / 1440},
        {"phone halfway", 2340, 1080, 0.5f, std::sqrt(2340.0f / 1440)},
        {"tablet by width", 1440, 1080, 0, 1},
        {"tablet by height", 1440, 1080, 1, 1},
        // Only the matched side of the reference counts.
        {"phone, 940 high", 2340, 1080, 1, 1080.0f / 940, {0, 940}},
        {"portrait, 940 wide", 1080, 2340, 0, 1080.0f / 940, {940, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty engine, so canvases of earlier rows can't affect it, and
        // the screen size is set before the canvas is made.
        Engine::Reset();
        Screen::SetSize(c.width, c.height);
        auto canvas = MakeCanvas("Canvas");
        auto scaler = canvas->object().AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution(c.reference);
        scaler->SetMatchWidthOrHeight(c.match);
        // A badge in the top right corner, 20 units in from both edges.
        auto badge = MakeRect("Badge", canvas->transform(), {}, {200, 100});
        badge->SetAnchors({1, 1}, {1, 1});
        badge->SetPivot({1, 1});
        badge->SetAnchoredPosition({-20, -20});
        // A bar along the bottom, 50 units in from the sides, 80 high, 10 up.
        auto bar = MakeRect("Bar", canvas->transform(), {}, {-100, 80});
        // With anchors on both sides, the size delta is added to the distance between them: -100
        // makes the bar 100 units narrower than the canvas, and the centred pivot splits that into
        // 50 on each side.
        bar->SetAnchors({0, 0}, {1, 0});
        bar->SetPivot({0.5f, 0});
        bar->SetAnchoredPosition({0, 10});
        Engine::Frame();

        // Expected edges are canvas units times the scale. For the phone matched by width, s is
        // 1.625: the badge is 200 * 1.625 = 325 pixels wide and ends at 2340 - 32.5 = 2307.5,
        // while the root measures 1440 units across.
        float s = c.scale, w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-3f);
        auto root = canvas->GetComponent<RectTransform>();
        EXPECT_TRUE(Near(root->Size(), {w / s, h / s}, 0.05f));
        Rect b = badge->ScreenRect();
        EXPECT_NEAR(b.x + b.width, w - 20 * s, 0.05f);
        EXPECT_NEAR(b.y + b.height, h - 20 * s, 0.05f);
        EXPECT_NEAR(b.width, 200 * s, 0.05f);
        Rect r = bar->ScreenRect();
        EXPECT_NEAR(r.x, 50 * s, 0.05f);
        EXPECT_NEAR(r.x + r.width, w - 50 * s, 0.05f);
        EXPECT_NEAR(r.y, 10 * s, 0.05f);
        EXPECT_NEAR(r.height, 80 * s, 0.05f);
        EXPECT_TRUE(Near(badge->AnchoredPosition(), {-20, -20}));
    }
}

TEST_F(CanvasLayoutTest, ScreenResizeMovesAnchoredElementsWithTheirAnchors) {
    auto canvas = MakeCanvas("Canvas");
    auto corner = MakeRect("Corner", canvas->transform(), {}, {100, 100});
    corner->SetAnchors({1, 0}, {1, 0});
    corner->SetAnchoredPosition({-60, 60});
    Engine::Frame();
    // The centre lies 60 left of the right edge and half the width is 50, so the left edge is 110
    // from it. The same sum upwards gives 60 - 50 = 10.
    EXPECT_NEAR(corner->ScreenRect().x, 2340 - 110, 0.01f);

    Screen::SetSize(1440, 1080);
    Engine::Frame();
    EXPECT_TRUE(Near(corner->AnchoredPosition(), {-60, 60}));
    EXPECT_NEAR(corner->ScreenRect().x, 1440 - 110, 0.01f);
    EXPECT_NEAR(corner->ScreenRect().y, 10, 0.01f);
}

TEST_F(CanvasLayoutTest, SizeChangedFiresOncePerChange) {
    auto canvas = MakeCanvas("Canvas");
    auto panel = MakeRect("Panel", canvas->transform(), {}, {0, 0});
    // Anchors at opposite corners with a zero size delta make the panel exactly as large as the
    // canvas, so a screen resize reaches it, while the child's point anchors keep its size
    // independent of the panel.
    panel->SetAnchors({0, 0}, {1, 1});
    auto fixed = MakeRect("Fixed", panel->transform(), {}, {50, 50});
    int panelChanges = 0, fixedChanges = 0;
    panel->SizeChanged().Add([&] { ++panelChanges; });
    fixed->SizeChanged().Add([&] { ++fixedChanges; });

    Engine::RunFrames(3);
    EXPECT_EQ(panelChanges, 1);  // the first computed size
    EXPECT_EQ(fixedChanges, 1);

    Screen::SetSize(1440, 1080);
    Engine::RunFrames(3);
    EXPECT_EQ(panelChanges, 2);  // stretched with the screen
    EXPECT_EQ(fixedChanges, 1);  // its own size did not change

    fixed->SetSizeDelta({80, 50});
    fixed->SetSizeDelta({90, 50});  // two sets in a frame are one change
    Engine::RunFrames(2);
    EXPECT_EQ(fixedChanges, 2);
    EXPECT_EQ(panelChanges, 2);

    // Inactive: no report; back in view, the size that changed meanwhile is reported once.
    fixed->object().SetActive(false);
    fixed->SetSizeDelta({10, 10});
    Engine::RunFrames(2);
    EXPECT_EQ(fixedChanges, 2);
    fixed->object().SetActive(true);
    Engine::RunFrames(2);
    EXPECT_EQ(fixedChanges, 3);
}

TEST_F(CanvasLayoutTest, AnchoredPositionHoldsWhenTheParentResizes) {
    auto canvas = MakeCanvas("Canvas");
    auto parent = MakeRect("Parent", canvas->transform(), {}, {400, 200});
    auto child = MakeRect("Child", parent->transform(), {}, {20, 20});
    child->SetAnchors({1, 0.5f}, {1, 0.5f});
    child->SetAnchoredPosition({-30, 5});
    // The anchor is the middle of the parent's right edge, 200 from its centre, so the child sits
    // at 200 - 30 = 170. Widening the parent to 600 moves the edge to 300 and the child to 270,
    // with the anchored position unchanged.
    EXPECT_NEAR(child->transform().LocalPosition().x, 170, 1e-3f);
    parent->SetSizeDelta({600, 200});
    Engine::Frame();
    EXPECT_TRUE(Near(child->AnchoredPosition(), {-30, 5}));
    EXPECT_NEAR(child->transform().LocalPosition().x, 270, 1e-3f);
    // A moved transform is read back as a new anchored position.
    child->transform().SetLocalPosition({0, 0, 0});
    // No frame runs between the move and this read, so the anchored position has to follow the
    // transform at once: 0 - 300 = -300.
    EXPECT_TRUE(Near(child->AnchoredPosition(), {-300, 0}));
}

TEST_F(CanvasLayoutTest, ReparentingKeepsTheWorldPlacement) {
    auto canvas = MakeCanvas("Canvas");
    auto left = MakeRect("Left", canvas->transform(), {-500, 0}, {300, 300});
    auto right = MakeRect("Right", canvas->transform(), {500, 0}, {300, 300});
    auto item = MakeRect("Item", left->transform(), {10, 20}, {50, 50});
    Engine::Frame();
    Rect before = item->ScreenRect();
    item->transform().SetParent(right->transform());
    // The item is at -500 + 10 = -490 in canvas units, and measured from the new parent's centre
    // at 500 that is -990. The anchored position is rewritten by the reparenting itself, before
    // the next frame.
    EXPECT_TRUE(Near(item->AnchoredPosition(), {-990, 20}));
    Engine::Frame();
    EXPECT_TRUE(Near({item->ScreenRect().x, item->ScreenRect().y}, {before.x, before.y}));
}

TEST_F(CanvasLayoutTest, WorldObjectsInACameraCanvasSlotFollowIt) {
    Object cam = Object::Create("Main Camera");
    cam.SetTag(Camera::kMainTag);
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    auto canvas = MakeCanvas("Shelf", 100);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    // The camera stands at z = -10, so a distance of 10 puts the canvas plane, and the toy with
    // it, at z = 0.
    canvas->SetPlaneDistance(10);
    auto slot = MakeRect("Slot", canvas->transform(), {300, -200}, {200, 220});
    Object toy = Object::Create("Toy", slot->transform());
    toy.transform().SetLocalPosition({0, 0, 0});
    // The canvas shrinks its children to 0.01, so a scale of 100 brings the toy back to a world
    // scale of 1.
    toy.transform().SetLocalScale({100, 100, 1});
    auto sprite = toy.AddComponent<SpriteRenderer>();
    sprite->SetSortingOrder(1700);
    Engine::Frame();

    // 1080 pixels over 10.8 world units: a canvas unit is 0.01 world units at this size.
    Vector3 p = toy.transform().Position();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.y, -2.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_NEAR(toy.transform().LossyScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(canvas->InScreenSpace());
    EXPECT_EQ(canvas->Renderer::SortingOrder(), 100);  // sorts with the room's sprites

    slot->SetAnchoredPosition({-100, 0});
    Engine::Frame();
    EXPECT_NEAR(toy.transform().Position().x, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::uitest
