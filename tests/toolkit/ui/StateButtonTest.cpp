/*
 * Checks a two-state button that shows its state by trading what its image displays for a stored
 * alternative, along with a flipping variant and a checkbox built on top of the button. The trade
 * is its own inverse: the button keeps whatever is not on display, so a second change restores the
 * first look. A stored sprite takes precedence over a stored colour. Tests that depend on authored
 * fields load the button from a scene through a harness, while the flip and checkbox tests
 * assemble their objects in code.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/harness/Harness.h"
#include "engine/ui/UiImage.h"
#include "toolkit/ui/Checkbox.h"
#include "toolkit/ui/FlipStateButton.h"
#include "toolkit/ui/StateButton.h"

using engine::Color;
using engine::Engine;
using toolkit::StateButton;

namespace {

// Grey is the stored alternative and red the colour on display in the scenes below, so a finished
// swap can be told by either side.
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Color kRed{1, 0, 0, 1};

class StateButtonTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override {
        // The harness goes first, so it does not outlive the engine state it was driving.
        harness_.reset();
        Engine::Reset();
    }

    // Authored the way a scene holds it, so the button is made with its fields already set.
    engine::Ref<StateButton> LoadButton(const std::string& fields) {
        harness_.emplace();
        // The fields are pasted into the JSON as they are, so the caller passes bare members
        // separated by commas, without outer braces.
        std::string scene = R"({"objects": [{"name": "Button", "components": [
            {"type": "Engine.UI.Image", "fields": {"color": [1, 0, 0, 1]}},
            {"type": "WendaKolpUtils.WKToolkitUIElements.UIKit.StateButton", "fields": {)" + fields + R"(}}]}]})";
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is
        // recorded here and execution goes on.
        EXPECT_TRUE(harness_->LoadSceneFromString(scene, "StateButtonScene"));
        harness_->Step();
        return engine::Object::Find("Button").GetComponent<StateButton>();
    }

    // Empty until a test loads a scene, so tests that build their objects in code run without a
    // harness.
    std::optional<engine::Harness> harness_;
};

TEST_F(StateButtonTest, WithoutAnAlternativeSpriteTheColoursChangePlaces) {
    auto button = LoadButton(R"("_stateColor": [0.5, 0.5, 0.5, 1])");
    ASSERT_TRUE(button);
    auto image = button->Image();
    EXPECT_EQ(image->GetColor(), kRed);
    button->ChangeState();
    EXPECT_TRUE(button->IsPressedState());
    EXPECT_EQ(image->GetColor(), kGrey);
    // The stored colour is now the red that left the image. Without this half of the swap the next
    // change would have nothing to return to.
    EXPECT_EQ(button->StateColor(), kRed);
    button->ChangeState();
    EXPECT_EQ(image->GetColor(), kRed);
    EXPECT_EQ(button->StateColor(), kGrey);
}

TEST_F(StateButtonTest, WithAnAlternativeSpriteOnlyTheSpriteChanges) {
    auto button = LoadButton(R"("_stateImage": "ui/pressed", "_stateColor": [0.5, 0.5, 0.5, 1])");
    ASSERT_TRUE(button);
    auto image = button->Image();
    auto normal = engine::Sprite::CreateStandIn("normal", {10, 10});
    // Given before the first change, so that there is a plain sprite to store while the pressed
    // one is on display.
    image->SetSprite(normal);
    auto pressed = button->StateImage();
    ASSERT_TRUE(pressed);
    button->ChangeState();
    EXPECT_EQ(image->GetSprite(), pressed);
    EXPECT_EQ(button->StateImage(), normal);
    // A state colour is authored here too, but the sprite shows the state and the colour stays as
    // it was.
    EXPECT_EQ(image->GetColor(), kRed);
    button->ChangeState();
    EXPECT_EQ(image->GetSprite(), normal);
    EXPECT_EQ(image->GetColor(), kRed);
}

// The image had no sprite of its own: after the first swap the alternative reads as none, and
// the second must still bring the plain look back instead of swapping colours.
TEST_F(StateButtonTest, AnImageWithoutASpriteComesBackFromThePressedSprite) {
    auto button = LoadButton(R"("_stateImage": "ui/pressed", "_stateColor": [0.5, 0.5, 0.5, 1])");
    auto image = button->Image();
    ASSERT_FALSE(image->GetSprite());
    button->ChangeState();
    EXPECT_TRUE(image->GetSprite());
    button->ChangeState();
    EXPECT_FALSE(image->GetSprite());
    EXPECT_EQ(image->GetColor(), kRed);
}

TEST_F(StateButtonTest, AButtonAuthoredAsPressedShowsItsPressedViewAndResetsToNormal) {
    auto button = LoadButton(R"("_isPressed": true, "_stateColor": [0.5, 0.5, 0.5, 1])");
    ASSERT_TRUE(button);
    auto image = button->Image();
    EXPECT_TRUE(button->IsPressedState());
    // The swap already happened while the scene was starting: the image was authored red and shows
    // the grey state colour with no call from the test.
    EXPECT_EQ(image->GetColor(), kGrey);
    button->ResetState();
    EXPECT_FALSE(button->IsPressedState());
    EXPECT_EQ(image->GetColor(), kRed);
    // A reset that swapped without looking at the state would turn the image grey again here.
    button->ResetState();
    EXPECT_EQ(image->GetColor(), kRed) << "reset of an unpressed button does nothing";
}

TEST_F(StateButtonTest, FlipStateButtonTurnsOverAndBack) {
    auto object = engine::Object::Create("Flip");
    // Three different values make a wrong axis visible. The flip negates y alone, 3 to -3 and
    // back, and keeps the size the object had.
    object.transform().SetLocalScale({2, 3, 1});
    object.AddComponent<engine::UiImage>()->SetColor(kRed);
    auto button = object.AddComponent<toolkit::FlipStateButton>();
    button->ChangeState();
    EXPECT_EQ(object.transform().LocalScale(), (engine::Vector3{2, -3, 1}));
    EXPECT_EQ(object.GetComponent<engine::UiImage>()->GetColor(), kRed);
    button->ChangeState();
    EXPECT_EQ(object.transform().LocalScale(), (engine::Vector3{2, 3, 1}));
}

TEST_F(StateButtonTest, CheckboxColoursItsBackgroundByTheButtonsNewState) {
    auto object = engine::Object::Create("Checkbox");
    object.AddComponent<engine::UiImage>();
    auto button = object.AddComponent<StateButton>();
    // The background sits on an object of its own, so the button's swap on its own image cannot be
    // mistaken for the checkbox's colouring.
    auto background = engine::Object::Create("Background").AddComponent<engine::UiImage>();
    auto checkbox = object.AddComponent<toolkit::Checkbox>();
    checkbox->SetStateButton(button);
    checkbox->_background = background;
    checkbox->_color = kRed;
    checkbox->_pressedColor = kGrey;
    // The button is toggled before the colour is picked. Picked from the old state, the first
    // change would give red instead of grey.
    checkbox->ChangeState();
    EXPECT_TRUE(button->IsPressedState());
    EXPECT_EQ(background->GetColor(), kGrey);
    checkbox->ChangeState();
    EXPECT_FALSE(button->IsPressedState());
    EXPECT_EQ(background->GetColor(), kRed);
}

}  // namespace
