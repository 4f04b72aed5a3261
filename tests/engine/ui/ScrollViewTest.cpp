#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

namespace engine::uitest {
namespace {

// A 600 wide viewport at the canvas centre (screen x 870..1470) over a 1800 wide row whose left
// edge starts at the viewport's.
class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto canvas = MakeCanvas("Canvas");
        auto viewport = MakeImage("Viewport", canvas->transform(), {}, {600, 200});
        viewport->object().AddComponent<RectMask>();
        scroll = viewport->object().AddComponent<ScrollView>();
        content = MakeRect("Content", viewport->transform(), {}, {1800, 200});
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetVertical(false);
        Engine::Frame();
    }

    // A quick swipe: 10 pixels a frame for a few frames, lifted while moving.
    void Flick(float dx, int frames = 6) {
        Vector2 p{1170, 540};
        Input::TouchDown(0, p);
        Engine::Frame();
        for (int i = 0; i < frames; ++i) {
            p.x += dx;
            Input::TouchMove(0, p);
            Engine::Frame();
        }
        Input::TouchUp(0, p);
        Engine::Frame();
    }

    float X() const { return content->AnchoredPosition().x; }

    Ref<ScrollView> scroll;
    Ref<RectTransform> content;
};

TEST_F(ScrollViewTest, InertiaGlidesOnAndSettles) {
    Flick(-40);
    float released = X();
    EXPECT_LT(released, -150);
    EXPECT_LT(scroll->Velocity().x, -100);
    Engine::RunFrames(10);
    EXPECT_LT(X(), released - 20);  // still gliding after the finger left
    Engine::RunSeconds(6);
    EXPECT_EQ(scroll->Velocity().x, 0);
    float settled = X();
    Engine::RunFrames(10);
    EXPECT_EQ(X(), settled);
    EXPECT_GE(settled, -1200 - 0.5f);  // never past the end of the row
}

TEST_F(ScrollViewTest, ElasticSpringsBackAndClampedStopsAtTheEdge) {
    // Pulled right past the start, an elastic row gives way less than the finger moves...
    Flick(50);
    EXPECT_GT(X(), 0);
    EXPECT_LT(X(), 300);
    Engine::RunSeconds(2);
    EXPECT_NEAR(X(), 0, 0.5f);  // ...and springs back to the edge
    EXPECT_EQ(scroll->Velocity().x, 0);

    scroll->SetMovement(MovementType::Clamped);
    Flick(50);
    EXPECT_NEAR(X(), 0, 1e-3f);
    Flick(-300);  // hard towards the far end
    Engine::RunSeconds(4);
    EXPECT_NEAR(X(), -1200, 0.5f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollViewTest, NormalizedPositionAndValueChanged) {
    int changes = 0;
    Vector2 last;
    scroll->OnValueChanged().Add([&](Vector2 p) {
        ++changes;
        last = p;
    });
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(X(), -600, 1e-3f);
    Engine::Frame();
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(last.x, 0.5f, 1e-3f);
    Engine::RunFrames(3);
    EXPECT_EQ(changes, 1);
    scroll->SetMovement(MovementType::Unrestricted);
    scroll->SetHorizontalNormalizedPosition(1.5f);
    Engine::RunFrames(30);
    EXPECT_NEAR(X(), -1800, 1e-3f);  // unrestricted: no spring back
}

TEST_F(ScrollViewTest, TheViewportMaskClipsHits) {
    auto item = MakeImage("Item", content->transform(), {}, {100, 100});
    item->GetRectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    item->GetRectTransform()->SetAnchoredPosition({700, 0});  // screen x 1520..1620: outside
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(system->RaycastFirst({1570, 540}).object, Object());
    item->GetRectTransform()->SetAnchoredPosition({550, 0});  // 1370..1470: inside
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(system->RaycastFirst({1400, 540}).object, item->object());
}

}  // namespace
}  // namespace engine::uitest
