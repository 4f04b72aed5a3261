/*
 * Checks how a SafeAreaChanger turns the screen's safe area into anchors of a panel, both when
 * called directly and when the frame loop drives it. The fixture sets a known screen, insets and
 * panel anchors, and links the panel to the changer before any frame runs. The tests then switch
 * single sides on and read the anchors back.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/screen/SafeAreaChanger.h"

using engine::Engine;
using engine::Screen;
using engine::Vector2;
using toolkit::SafeAreaChanger;

namespace {

class SafeAreaChangerTest : public ::testing::Test {
protected:
    SafeAreaChangerTest() {
        Engine::Reset();
        Screen::SetSize(2340, 1080);
        // On 2340 x 1080 these insets leave x from 100 to 2340 - 50 = 2290 and y from 30 to 1080 -
        // 40 = 1040. Divided by the screen size, they are the anchors the tests expect.
        Screen::SetSafeAreaInsets(100, 50, 40, 30);  // left, right, top, bottom
        auto object = engine::Object::Create("Safe Area");
        panel = object.AddComponent<engine::RectTransform>();
        // No safe area edge falls on a quarter or three quarters, so a side that was left alone
        // can be told from a fitted one.
        panel->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
        changer = object.AddComponent<SafeAreaChanger>();
        changer->_safeArea = panel;
    }
    ~SafeAreaChangerTest() override { Engine::Reset(); }

    engine::Ref<engine::RectTransform> panel;
    engine::Ref<SafeAreaChanger> changer;
};

TEST_F(SafeAreaChangerTest, FitsOnlyTheChosenSides) {
    struct Case { bool left, right, up, down; Vector2 min, max; };
    const Vector2 safeMin{100.0f / 2340, 30.0f / 1080}, safeMax{2290.0f / 2340, 1040.0f / 1080};
    const Case cases[] = {
        {false, false, true, false, {0.25f, 0.25f}, {0.75f, safeMax.y}},
        {true, false, false, false, {safeMin.x, 0.25f}, {0.75f, 0.75f}},
        {false, true, false, true, {0.25f, safeMin.y}, {safeMax.x, 0.75f}},
        {true, true, true, true, safeMin, safeMax},
    };
    for (const auto& c : cases) {
        // Only the chosen sides are written, so without this the sides fitted by one case would
        // still show in the next.
        panel->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
        changer->_useLeft = c.left;
        changer->_useRight = c.right;
        changer->_useUp = c.up;
        changer->_useDown = c.down;
        changer->ApplySafeArea();
        EXPECT_EQ(panel->AnchorMin(), c.min) << c.left << c.right << c.up << c.down;
        EXPECT_EQ(panel->AnchorMax(), c.max) << c.left << c.right << c.up << c.down;
    }
}

TEST_F(SafeAreaChangerTest, RefitsLateInAFrameOnlyWhenTheSafeAreaOrTheOrientationChanged) {
    changer->_useUp = true;
    Engine::Frame();  // the start fit
    EXPECT_FLOAT_EQ(panel->AnchorMax().y, 1040.0f / 1080);

    // Puts the top anchor at 0.5, a value no fit here yields; it survives a frame only if no refit
    // took place.
    auto mark = [this] { panel->SetAnchorMax({0.75f, 0.5f}); };
    mark();
    Engine::Frame();
    EXPECT_EQ(panel->AnchorMax().y, 0.5f);  // nothing changed: no refit

    Screen::SetSafeAreaInsets(100, 50, 80, 30);
    Engine::Frame();
    EXPECT_FLOAT_EQ(panel->AnchorMax().y, 1000.0f / 1080);

    // The frame before has already taken in the new insets, so after this mark only the change of
    // orientation can bring back 1000 / 1080.
    mark();
    Screen::SetOrientation(engine::ScreenOrientation::LandscapeRight);  // same safe area
    Engine::Frame();
    EXPECT_FLOAT_EQ(panel->AnchorMax().y, 1000.0f / 1080);
}

TEST_F(SafeAreaChangerTest, WithoutAPanelItLogsOnceAndGoesOn) {
    // Cleared before the first frame, so all five frames run without a panel, and still only one
    // error may be logged.
    changer->_safeArea = {};
    engine::LogCapture log;
    Engine::RunFrames(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
