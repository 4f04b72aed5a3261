/*
 * Plays fingers on two buttons to check that the newest touch takes over from older ones. Load
 * builds a scene with the input component and makes each click append its button's name to clicks,
 * so that string records which buttons fired and in what order. A flag in the scene decides
 * whether a new touch over empty space also cancels the earlier press.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "world/input/RecentTouchOnlyInput.h"

using namespace engine;

namespace {

// Two buttons on an overlay canvas at 1440x1080: "A" on the left, "B" on the right.
nlohmann::json ButtonsScene(bool cancelOnlyOverInteractable) {
    // Anchored at the canvas centre, so x is an offset from it: -400 lands at 720 - 400 = 320
    // pixels, as the reference resolution equals the screen size and nothing is scaled.
    auto button = [](const char* name, float x) {
        return nlohmann::json{{"name", name},
                              {"components",
                               {{{"type", "Engine.UI.RectTransform"},
                                 {"fields", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {300, 200}}, {"anchoredPosition", {x, 0}}}}},
                                {{"type", "Engine.UI.Image"}, {"fields", {{"raycastTarget", true}}}},
                                {{"type", "Engine.UI.Button"}}}}};
    };
    return {{"objects",
             {{{"name", "EventSystem"},
               {"components",
                {{{"type", "Engine.UI.EventSystem"}},
                 {{"type", "RecentTouchOnly.RecentTouchOnlyInput"}, {"fields", {{"_cancelTouchIfNextInteractable", cancelOnlyOverInteractable}}}},
                 {{"type", "RecentTouchOnly.RecentTouchOnlyInputModule"}}}}},
              {{"name", "Canvas"},
               {"components",
                {{{"type", "Engine.UI.Canvas"}, {"fields", {{"renderMode", 0}}}},
                 {{"type", "Engine.UI.CanvasScaler"}, {"fields", {{"scaleMode", 1}, {"referenceResolution", {1440, 1080}}}}},
                 {{"type", "Engine.UI.GraphicRaycaster"}}}},
               {"children", {button("A", -400), button("B", 400)}}}}}};
}

class RecentTouchOnlyInputTest : public ::testing::Test {
protected:
    void Load(bool cancelOnlyOverInteractable) {
        harness_ = std::make_unique<Harness>();
        Screen::SetSize(1440, 1080);
        ASSERT_TRUE(harness_->LoadSceneFromString(ButtonsScene(cancelOnlyOverInteractable).dump(), "Buttons"));
        harness_->Step();
        for (const char* name : {"A", "B"}) {
            std::string n = name;
            harness_->Find(name).GetComponent<Button>()->OnClick().AddListener([this, n] { clicks += n; });
        }
    }
    Harness& H() { return *harness_; }

    // Pixel centres of A and B, and a point clear of both: the buttons are 200 high around y 540,
    // so they end at 640.
    const Vector2 a{320, 540}, b{1120, 540}, empty{720, 1000};
    std::string clicks;

private:
    std::unique_ptr<Harness> harness_;
};

TEST_F(RecentTouchOnlyInputTest, OnlyTheMostRecentFingerActs) {
    Load(false);
    H().TouchDown(0, a);
    H().Step();
    H().TouchDown(1, b);
    H().Step();
    // Finger 1 has taken over by now, so lifting finger 0 over A clicks nothing.
    H().TouchUp(0, a);
    H().Step(2);
    EXPECT_EQ(clicks, "");
    H().TouchUp(1, b);
    H().Step(2);
    EXPECT_EQ(clicks, "B");

    // Two fingers in the same frame: the first in the list takes over.
    H().TouchDown(2, a);
    H().TouchDown(3, b);
    H().Step();
    auto input = H().Find("EventSystem").GetComponent<world::input::RecentTouchOnlyInput>();
    EXPECT_EQ(input->MostRecentFingerId(), 2);
    // Finger 3 did not take over, so its release adds no B; the release of finger 2 then adds the
    // A.
    H().TouchUp(3, b);
    H().TouchUp(2, a);
    H().Step(2);
    EXPECT_EQ(clicks, "BA");
}

TEST_F(RecentTouchOnlyInputTest, OverEmptySpaceANewFingerCanLeaveThePressAlone) {
    for (bool onlyOverInteractable : {true, false}) {
        SCOPED_TRACE(onlyOverInteractable);
        // Both passes append to this one string, so it has to start empty each time.
        clicks.clear();
        Load(onlyOverInteractable);
        H().TouchDown(0, a);
        H().Step();
        H().TouchDown(1, empty);
        H().Step();
        H().TouchUp(1, empty);
        H().Step();
        H().TouchUp(0, a);
        H().Step(2);
        // With the flag true, the touch on empty space leaves the press on A alive and lifting
        // finger 0 clicks it; with false that press is cancelled.
        EXPECT_EQ(clicks, onlyOverInteractable ? "A" : "");
    }
}

}  // namespace
