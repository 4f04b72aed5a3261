/*
 * Drives UI widgets with simulated touches and time steps, then checks the state they end in:
 * click counts, tints, event order, caption text, link hits and tweened values. Most tests build a
 * canvas in code through the fixture's helpers; the last loads one from a JSON scene instead.
 * Touches are given in screen pixels, so an element's position on the canvas decides which widget
 * answers. The reflected component near the end gives the scene's button a method to call by name.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "UiFixture.h"
#include "engine/core/Scene.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneData.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTweens.h"

namespace engine::uitest {
namespace {

// Where an element with zero anchored position lands: half of a 2340 by 1080 screen. Canvas
// offsets add to it one to one, so a box placed at x 300 is tapped at kCentre plus 300.
constexpr Vector2 kCentre{1170, 540};

using WidgetsTest = UiTest;

TEST_F(WidgetsTest, ButtonClicksWhileInteractableAndTintsWhilePressed) {
    auto canvas = MakeCanvas("Canvas");
    // A colour other than white, so a tint written into the colour itself would show up below.
    auto image = MakeImage("Button", canvas->transform(), {}, {200, 100}, {1, 0.5f, 0, 1});
    auto button = image->object().AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    // Press and release are sent apart, with a frame after each, so the held state can be checked
    // in between.
    Input::TouchDown(0, kCentre);
    Engine::Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->Tint(), button->Colors().pressed);
    EXPECT_EQ(image->GetColor(), (Color{1, 0.5f, 0, 1}));  // the colour itself is untouched
    EXPECT_EQ(system->Selected(), image->object());
    Input::TouchUp(0, kCentre);
    Engine::Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());

    // The same tap on a disabled button must leave the count at 1 and swap the tint.
    button->SetInteractable(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->Tint(), button->Colors().disabled);

    // Remove all, add one.
    button->SetInteractable(true);
    button->OnClick().RemoveAllListeners();
    int other = 0;
    button->OnClick().AddListener([&] { ++other; });
    Tap(kCentre);
    // The first listener was removed, so its counter stays at 1 while the new one goes to 1.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 1);
}

TEST_F(WidgetsTest, TogglesInAGroupKeepOneOn) {
    auto canvas = MakeCanvas("Canvas");
    auto group = canvas->object().AddComponent<ToggleGroup>();
    Ref<Toggle> toggles[2];
    Ref<UiImage> checks[2];
    std::vector<std::string> log;
    for (int i = 0; i < 2; ++i) {
        // The boxes are 100 wide and 300 apart, so a tap on one cannot touch the other.
        auto box = MakeImage("Toggle" + std::to_string(i), canvas->transform(), {i * 300.0f, 0}, {100, 100});
        checks[i] = MakeImage("Check", box->transform(), {}, {50, 50});
        // The checkmark lies over the middle of its box, right where the taps land. Kept out of
        // raycasts, it leaves the hit to the box that carries the Toggle.
        checks[i]->SetRaycastTarget(false);
        toggles[i] = box->object().AddComponent<Toggle>();
        toggles[i]->SetCheckmark(checks[i]);
        toggles[i]->SetGroup(group);
        // The index is captured by value because the loop variable is gone when the event fires;
        // the log is shared by reference.
        toggles[i]->OnValueChanged().AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "on" : "off")); });
    }
    Tap(kCentre);
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_EQ(checks[0]->Tint().a, 1);
    Tap(kCentre + Vector2{300, 0});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_EQ(checks[0]->Tint().a, 0);
    Tap(kCentre + Vector2{300, 0});  // the last one on stays on
    EXPECT_TRUE(toggles[1]->IsOn());
    // The toggle that loses the group reports off before the new one reports on. The third tap
    // changes nothing, so it adds no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"0on", "0off", "1on"}));
}

TEST_F(WidgetsTest, DropdownOpensAListAndTakesAChoice) {
    auto canvas = MakeCanvas("Canvas");
    auto box = MakeImage("Dropdown", canvas->transform(), {}, {300, 60});
    auto caption = MakeRect("Label", box->transform(), {}, {300, 60})->object().AddComponent<Label>();
    auto dropdown = box->object().AddComponent<Dropdown>();
    dropdown->SetCaption(caption);
    dropdown->AddOptions({"English", "Deutsch", "Français"});
    // Filling an empty dropdown already shows the first option, before anyone has chosen.
    EXPECT_EQ(caption->Text(), "English");
    // No option has index -1, so a listener that was not called would be noticed.
    int chosen = -1;
    dropdown->OnValueChanged().AddListener([&](int v) { chosen = v; });

    Tap(kCentre);
    // An assert, because the next tap only means something while the list is open.
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->ListItems().size(), 3u);
    // Rows hang below the element, 60 high each: the third is 150 below its centre.
    Tap(kCentre + Vector2{0, -60 * 2 - 30 - 30});
    // Index 2, since the tap went 30 down to the element's lower edge, 120 past two rows and 30
    // into the third.
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(caption->Text(), "Français");
    EXPECT_FALSE(dropdown->IsExpanded());

    Tap(kCentre);
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({100, 1000});  // outside the list: closes, no choice
    EXPECT_FALSE(dropdown->IsExpanded());
    // Still the earlier choice: closing the list does not reset the value.
    EXPECT_EQ(dropdown->Value(), 2);
}

TEST_F(WidgetsTest, LabelLinksAreFoundAtScreenPoints) {
    auto canvas = MakeCanvas("Canvas");
    auto rect = MakeRect("Text", canvas->transform(), {}, {800, 100});
    auto label = rect->object().AddComponent<Label>();
    label->SetFontSize(40);
    label->SetText("Read the <link=\"terms\">terms</link> first");
    Engine::Frame();
    const auto& links = label->Layout().Links();
    ASSERT_EQ(links.size(), 1u);
    // At least one box is needed before indexing into the list below.
    ASSERT_FALSE(links[0].rects.empty());
    // The link's box is in the label's pixels from its bottom left; the label's bottom left on
    // screen is (770, 490).
    Rect r = links[0].rects[0];
    // Aims at the middle of the link's box. The label's corner is the screen centre less half its
    // size: 1170 - 400 = 770 and 540 - 50 = 490.
    auto hit = label->LinkAt({770 + r.x + r.width / 2, 490 + r.y + r.height / 2});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, "terms");
    EXPECT_EQ(hit->text, "terms");
    // Two pixels in from the label's corner: inside the label, but not on the link.
    EXPECT_FALSE(label->LinkAt({772, 492}).has_value());
}

TEST_F(WidgetsTest, TweensMoveFadeAndFillElements) {
    auto canvas = MakeCanvas("Canvas");
    auto image = MakeImage("Panel", canvas->transform(), {0, -2000}, {100, 100});
    auto group = image->object().AddComponent<CanvasGroup>();
    auto rect = image->GetRectTransform();
    image->SetType(ImageType::Filled);
    // Starts empty, so the full amount at the end can only come from the tween.
    image->SetFillAmount(0);
    UiTweens::AnchorPosY(rect, 0, 0.5f);
    UiTweens::FillAmount(image, 1, 0.5f);
    Tweens::Fade(Ref<IAlphaTarget>(group.Get()), 0.5f, 0.5f);
    Tweens::Color(Ref<IColorTarget>(image.Get()), {1, 0, 0, 1}, 0.5f);
    // Half of the 0.5 seconds. Only bounds are checked, so the test does not depend on the easing
    // curve.
    Engine::RunSeconds(0.25f);
    EXPECT_GT(rect->AnchoredPosition().y, -2000);
    EXPECT_LT(rect->AnchoredPosition().y, 0);
    // Now 0.75 seconds in all, past the end of the four tweens, so they must rest on their
    // targets.
    Engine::RunSeconds(0.5f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(image->FillAmount(), 1, 1e-4f);
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 1e-4f);
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 1}));
    // A tween whose element is destroyed dies with it.
    UiTweens::AnchorPosX(rect, 500, 1);
    Object::Destroy(image->object());
    // The tween had a whole second to run, so none being active after a few frames comes from the
    // destroyed element.
    Engine::RunFrames(3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Counts calls of Add, so a scene's button can prove that its wiring reached the target.
class Counter : public Component {
    ENGINE_REFLECT(Counter);

public:
    int count = 0;
    void Add() { ++count; }
};

}  // namespace

// The scene JSON finds the type by this string, and the button's onClick entry finds the method by
// "Add".
ENGINE_REGISTER(Counter, "Test.UI.Counter") { t.Method("Add", &Counter::Add); }

namespace {

TEST_F(WidgetsTest, ScenesAuthorCanvasesAndWiredButtons) {
    SceneData::Install();
    // The button's target 9 is the id of the Counter on "Score", which comes later in the text, so
    // the reference has to be resolved across objects.
    SceneData::AddScene("Menu", R"({"objects": [
        {"name": "Canvas", "components": [
            {"type": "Engine.UI.Canvas", "fields": {"sortingOrder": 7}},
            {"type": "Engine.UI.CanvasScaler", "fields": {"referenceResolution": [1440, 1080], "matchWidthOrHeight": 1}},
            {"type": "Engine.UI.GraphicRaycaster"}],
         "children": [
            {"name": "Play", "components": [
                {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0],
                    "sizeDelta": [200, 100], "anchoredPosition": [-150, 100]}},
                {"type": "Engine.UI.Image", "fields": {"color": [0, 1, 0, 1], "cornerRadii": [10, 10, 0, 0]}},
                {"type": "Engine.UI.Button", "fields": {"onClick": [{"target": 9, "method": "Add"}]}}]},
            {"name": "Score", "components": [{"type": "Test.UI.Counter", "id": 9}]}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    Object canvas = Object::Find("Canvas");
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas.GetComponent<Canvas>()->SortingOrder(), 7);
    auto play = canvas.transform().Find("Play");
    auto rect = RectTransform::Of(play);
    ASSERT_TRUE(rect);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {-150, 100}));
    EXPECT_EQ(play.object().GetComponent<UiImage>()->CornerRadii()[1], 10);
    Engine::Frame();
    // The button is anchored to the lower right corner and moved by (-150, 100), which gives
    // (2190, 100) on screen. The scaler matches height, and 1080 over 1080 is a scale of 1.
    Tap({2340 - 150, 100});
    EXPECT_EQ(canvas.transform().Find("Score").object().GetComponent<Counter>()->count, 1);
}

}  // namespace
}  // namespace engine::uitest
