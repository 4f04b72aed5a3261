/*
 * Checks that Popup shows and hides its object, either at once or with a scale animation when
 * _window is set. Adding the component deactivates the object, so each test starts from a hidden
 * popup.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "toolkit/animated/Popup.h"

using engine::Engine;

namespace {

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(PopupTest, WithoutAWindowItOnlyActivatesAndDeactivates) {
    auto object = engine::Object::Create("Popup");
    auto popup = object.AddComponent<toolkit::Popup>();
    EXPECT_FALSE(object.ActiveSelf()) << "hidden from its creation";
    popup->Show();
    EXPECT_TRUE(object.ActiveSelf());
    popup->Hide();
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(PopupTest, TheWindowScalesInWithAnOvershootAndOutBeforeTheObjectGoes) {
    auto object = engine::Object::Create("Popup");
    auto window = engine::Object::Create("Window", object.transform()).transform();
    auto popup = object.AddComponent<toolkit::Popup>();
    popup->_window = window;

    popup->Show();
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FLOAT_EQ(window.LocalScale().x, 0);
    float peak = 0;
    // The highest scale is tracked frame by frame, because the overshoot is gone by the end: x
    // must pass 1.01 and still settle on 1 within 24 frames.
    for (int i = 0; i < 24; ++i) {
        Engine::Frame();
        peak = std::max(peak, window.LocalScale().x);
    }
    EXPECT_GT(peak, 1.01f) << "back-out overshoots";
    EXPECT_FLOAT_EQ(window.LocalScale().x, 1);

    popup->Hide();
    Engine::RunSeconds(0.2f);
    // The object must stay active while the window shrinks: it is still on after 0.2 s and off by
    // 0.35 s.
    EXPECT_TRUE(object.ActiveSelf());
    Engine::RunSeconds(0.15f);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_FLOAT_EQ(window.LocalScale().x, 0);
}

TEST_F(PopupTest, AShowDuringTheHideStaysOpen) {
    auto object = engine::Object::Create("Popup");
    auto window = engine::Object::Create("Window", object.transform()).transform();
    auto popup = object.AddComponent<toolkit::Popup>();
    popup->_window = window;
    popup->Show();
    Engine::RunSeconds(0.4f);
    popup->Hide();
    Engine::RunSeconds(0.1f);
    popup->Show();
    // The hide was cut off after 0.1 s. Waiting 0.5 s goes past the time it would have finished,
    // so a leftover deactivation would show here.
    Engine::RunSeconds(0.5f);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FLOAT_EQ(window.LocalScale().x, 1);
}

}  // namespace
