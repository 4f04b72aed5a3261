/*
 * Checks two controls of the parents' pages, the orientation buttons and the folding question, in
 * small scenes written as JSON. Each test loads its scene, runs a step so that the components
 * start, and then calls the control directly, comparing button states, visibility and raised
 * events. The stored orientation is read at the start, so it must be in place before the scene is
 * loaded.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/harness/Harness.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Assets.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "services/parents/DropDownBehaviour.h"
#include "services/parents/OrientationToggleBehaviour.h"
#include "tests/common/TestHome.h"
#include "toolkit/events/GameEvent.h"
#include "toolkit/events/GameEventListener.h"

using namespace engine;
using services::DropDownBehaviour;
using services::OrientationToggleBehaviour;

namespace {

class ParentsPageControlsTest : public ::testing::Test {
protected:
    // Clears stored preferences before each test, because an orientation left by another test
    // would change which button starts pressed.
    void SetUp() override { home_.Wipe(); }

    Harness h;

private:
    TestHome home_{"parents-controls-test"};
};

// The numbers in "fields" refer to the "id" values further down: 2 is the upright button and 3 the
// sideways one. The event is named by its asset path, so the test can load the same one and listen
// to it.
constexpr const char* kOrientationScene = R"({"objects": [
  {"name": "Buttons", "components": [
    {"type": "WendaKolpUtils.WKToolkitUtilities.ForParents.OrientationToggleBehaviour", "id": 1,
     "fields": {"_buttonVertical": 2, "_buttonHorizontal": 3, "_orientationEvent": "ForParents/OrientationEvent"}}],
   "children": [
    {"name": "Vertical", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Image"}, {"type": "WendaKolpUtils.WKToolkitUIElements.UIKit.StateButton", "id": 2}]},
    {"name": "Horizontal", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Image"}, {"type": "WendaKolpUtils.WKToolkitUIElements.UIKit.StateButton", "id": 3}]}]}]})";

// Nothing stored reads as sideways; pressing the pressed button raises nothing, the other one
// swaps both and raises the orientation event once.
TEST_F(ParentsPageControlsTest, OrientationButtonsKeepOnePressedAndReportASwap) {
    auto event = Assets::Load<toolkit::GameEvent>("ForParents/OrientationEvent");
    ASSERT_TRUE(event);
    int raised = 0;
    Object listenerObject = Object::Create("Listener");
    listenerObject.SetActive(false);  // registered by hand below, not on enabling
    auto listener = listenerObject.AddComponent<toolkit::GameEventListener>();
    listener->SetEvent(event);
    listener->Response().AddListener([&raised] { ++raised; });
    event->AddListener(listener);
    ASSERT_TRUE(h.LoadSceneFromString(kOrientationScene, "OrientationButtons"));
    h.Step();
    // No warnings means that the types and references named in the JSON were resolved; a misspelt
    // one could otherwise go unnoticed until a later check.
    EXPECT_EQ(h.WarningCount(), 0);
    auto buttons = Object::Find("Buttons").GetComponent<OrientationToggleBehaviour>();
    ASSERT_TRUE(buttons);
    EXPECT_TRUE(buttons->_buttonHorizontal->IsPressedState());
    EXPECT_FALSE(buttons->_buttonVertical->IsPressedState());

    // Toggle is given the button that was pressed, not the state wanted. The sideways button is
    // already down, so nothing may change and no event may go out.
    buttons->Toggle(buttons->_buttonHorizontal);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(buttons->_buttonHorizontal->IsPressedState());

    buttons->Toggle(buttons->_buttonVertical);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(buttons->_buttonVertical->IsPressedState());
    EXPECT_FALSE(buttons->_buttonHorizontal->IsPressedState());
    // The event is a loaded asset that may outlive this test, while the listener's callback refers
    // to a local counter. Leaving it registered would let a later raise write to a variable that
    // is gone.
    event->RemoveListener(listener);
}

TEST_F(ParentsPageControlsTest, StoredUprightChoicePressesTheUprightButton) {
    // Written through the low-level preferences, but with the key that AppPlayerPrefs builds, so
    // it lands where the control looks.
    Preferences::SetString(frame::AppPlayerPrefs::GetKey(frame::AppSection::Core, frame::AppStorageKey::Orientation), "vertical");
    ASSERT_TRUE(h.LoadSceneFromString(kOrientationScene, "OrientationButtons"));
    h.Step();
    auto buttons = Object::Find("Buttons").GetComponent<OrientationToggleBehaviour>();
    EXPECT_TRUE(buttons->_buttonVertical->IsPressedState());
    EXPECT_FALSE(buttons->_buttonHorizontal->IsPressedState());
}

// A question authored open stays open; one asked to start closed folds its answer and mirrors
// its arrow; the arrow unfolds it again.
TEST_F(ParentsPageControlsTest, DropDownStartsAsAskedAndFolds) {
    for (bool openOnAwake : {true, false}) {
        SCOPED_TRACE(openOnAwake ? "open" : "closed");
        // The flag is put in as a bare JSON true or false. Unlike in the orientation scene, the
        // ids here belong to whole objects, and _button is still used as a component of the object
        // it names.
        std::string scene = std::string(R"({"objects": [
          {"name": "Question", "components": [
            {"type": "WendaKolpUtils.WKToolkitUtilities.ForParents.DropDownBehaviour",
             "fields": {"_button": 2, "_paragraph": 3, "_isOpenOnAwake": )") + (openOnAwake ? "true" : "false") + R"(}}],
           "children": [
            {"name": "Arrow", "id": 2, "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Image"}, {"type": "WendaKolpUtils.WKToolkitUIElements.UIKit.FlipStateButton"}]},
            {"name": "Answer", "id": 3, "components": [{"type": "Engine.UI.RectTransform"}]}]}]})";
        ASSERT_TRUE(h.LoadSceneFromString(scene, "Question"));
        h.Step();
        EXPECT_EQ(h.WarningCount(), 0);
        auto question = Object::Find("Question").GetComponent<DropDownBehaviour>();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->_paragraph.ActiveSelf(), openOnAwake);
        // The arrow is mirrored by a negative vertical scale, so below zero means folded. Arrow
        // and answer are compared with the same flag, as they must not disagree.
        EXPECT_EQ(question->_button->transform().LocalScale().y < 0, !openOnAwake);
        // One call reverses either state, so the two rounds cover both folding and unfolding.
        question->ShowHide();
        EXPECT_EQ(question->_paragraph.ActiveSelf(), !openOnAwake);
        EXPECT_EQ(question->_button->transform().LocalScale().y < 0, openOnAwake);
    }
}

}  // namespace
