/*
 * Tests the back key handler, the quit popup, the themed offer and the quit title table against a
 * running engine stepped by hand. Each test starts from a reset engine with its own preferences
 * folder, one handler and one event system, then presses a key or a button, runs time forward and
 * looks at the result. Time has to be run between the steps, because the handler refuses raises
 * within 0.6 s and the popups take a while to move. Subscriptions, the shown flag and the stored
 * choice are reached through static calls, so they are not tied to one popup object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "frame/popups/QuitGamePopup.h"
#include "frame/popups/QuitGameTitle.h"
#include "frame/popups/ThematicPopUp.h"
#include "frame/services/ThematicMode.h"

using namespace engine;
using frame::EscapeButtonClickHandler;

namespace {

class PopupsTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run at the same time apart, and
    // the removal clears whatever an earlier process with the same id left behind. The preferences
    // path is set before the components are added, so they start out with the test's own file.
    void SetUp() override {
        Engine::Reset();
        dir_ = std::filesystem::temp_directory_path() / ("popups-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Preferences::SetFilePath(dir_ / "prefs.json");
        Object::Create("[Escape]").AddComponent<EscapeButtonClickHandler>();
        eventSystem_ = Object::Create("EventSystem").AddComponent<EventSystem>();
    }
    // Resets the engine while the folder still exists, and only then deletes it.
    void TearDown() override {
        Engine::Reset();
        std::filesystem::remove_all(dir_);
    }

    // The two frames also move time on a little, which counts towards the debounce window of the
    // handler.
    static void Back() {
        Input::KeyPress(Key::Escape);
        Engine::Frame();
        Engine::Frame();
    }

    std::filesystem::path dir_;
    Ref<EventSystem> eventSystem_;
};

TEST_F(PopupsTest, BackKeyRaisesAtMostOncePerDebounceAndOnlyWithAnEnabledEventSystem) {
    int raised = 0;
    EscapeButtonClickHandler::Subscribe([&raised] { ++raised; }, this);
    Back();
    EXPECT_EQ(raised, 0) << "the first 0.6 s after the handler came alive";
    Engine::RunSeconds(0.7f);
    Back();
    EXPECT_EQ(raised, 1);
    // The window runs from the last raise, not from the last press. This press comes about 0.3 s
    // after the raise and is refused; the next comes about 0.7 s after the raise and is accepted,
    // although only about 0.4 s lie between the two presses. A refused press therefore does not
    // restart the window.
    Engine::RunSeconds(0.3f);
    Back();
    EXPECT_EQ(raised, 1) << "within 0.6 s of the last raise";
    Engine::RunSeconds(0.4f);
    Back();
    EXPECT_EQ(raised, 2);

    // Waiting out the window first leaves the event system as the reason for the refusals that
    // follow.
    Engine::RunSeconds(0.7f);
    eventSystem_->SetEnabled(false);
    Back();
    EXPECT_EQ(raised, 2) << "disabled event system";
    Object::Destroy(eventSystem_->object());
    Engine::Frame();
    Back();
    EXPECT_EQ(raised, 2) << "no event system";

    // One live handler: a second one removes itself.
    auto second = Object::Create("Second").AddComponent<EscapeButtonClickHandler>();
    Engine::Frame();
    EXPECT_FALSE(second);
    EXPECT_TRUE(EscapeButtonClickHandler::_instance());
}

TEST_F(PopupsTest, HandlersRunInSubscriptionOrderAndUnsubscribeRemovesOnlyThatOne) {
    std::vector<int> calls;
    // Only the addresses matter: they serve as three different owner keys, and Unsubscribe finds
    // its entry by the same key.
    int a = 0, b = 0, c = 0;
    EscapeButtonClickHandler::Subscribe([&calls] { calls.push_back(1); }, &a);
    EscapeButtonClickHandler::Subscribe([&calls] { calls.push_back(2); }, &b);
    EscapeButtonClickHandler::Subscribe([&calls] { calls.push_back(3); }, &c);
    Engine::RunSeconds(0.7f);
    Back();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EscapeButtonClickHandler::Unsubscribe(&b);
    // Past the debounce again, so the second press is raised too and appends 1 and 3 to the 1, 2,
    // 3 of the first.
    Engine::RunSeconds(0.7f);
    Back();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
}

struct QuitPopupParts {
    Ref<frame::QuitGamePopup> popup;
    Ref<Button> accept, decline;
    Ref<RectTransform> rect;
};

// The popup component is added once its rect and buttons exist, and its references are filled in
// before the caller runs the first frame.
QuitPopupParts MakeQuitPopup() {
    Object canvas = Object::Create("Canvas");
    canvas.AddComponent<Canvas>();
    Object blackout = Object::Create("Blackout", canvas.transform());
    blackout.AddComponent<RectTransform>();
    auto image = blackout.AddComponent<UiImage>();
    blackout.AddComponent<GraphicRaycaster>();
    Object panel = Object::Create("QuitGamePopup", canvas.transform());
    QuitPopupParts parts;
    parts.rect = panel.AddComponent<RectTransform>();
    parts.accept = Object::Create("Accept", panel.transform()).AddComponent<Button>();
    parts.decline = Object::Create("Decline", panel.transform()).AddComponent<Button>();
    parts.popup = panel.AddComponent<frame::QuitGamePopup>();
    parts.popup->acceptButton = parts.accept;
    parts.popup->declineButton = parts.decline;
    parts.popup->blackout = image;
    return parts;
}

TEST_F(PopupsTest, QuitPopupShowsOnBackHidesOnDeclineOrBackAndAcceptQuits) {
    auto parts = MakeQuitPopup();
    Engine::Frame();
    EXPECT_EQ(frame::QuitGamePopup::Instance(), parts.popup);
    // The popup rests at -2000 when hidden and at 0 when shown. It gets there by animation, so 0.6
    // s is run before each later look at the position.
    EXPECT_FLOAT_EQ(parts.rect->AnchoredPosition().y, -2000);

    parts.popup->ShowPopup();
    parts.popup->HidePopup();  // ignored while the show animation runs
    Engine::RunSeconds(0.6f);
    EXPECT_TRUE(parts.popup->IsPopupShowed);
    EXPECT_FLOAT_EQ(parts.rect->AnchoredPosition().y, 0);

    parts.decline->Press();
    Engine::RunSeconds(0.6f);
    EXPECT_FALSE(parts.popup->IsPopupShowed);
    EXPECT_FLOAT_EQ(parts.rect->AnchoredPosition().y, -2000);

    // Shown, the back key hides it; hidden, its handler is gone.
    parts.popup->ShowPopup();
    Engine::RunSeconds(0.7f);
    Back();
    Engine::RunSeconds(0.6f);
    EXPECT_FALSE(parts.popup->IsPopupShowed);
    EXPECT_TRUE(EscapeButtonClickHandler::OnBackButtonClicked().Empty());

    EXPECT_FALSE(Engine::QuitRequested());
    // The popup is hidden by now, yet its button still answers. The check just before shows that
    // neither declining nor the back key had asked to quit.
    parts.accept->Press();
    EXPECT_TRUE(Engine::QuitRequested());
}

TEST_F(PopupsTest, ThemedOfferStoresTheChoiceOfItsButtonAndShowsOncePerProcess) {
    struct Case {
        const char* name;
        int button;  // 0 accept, 1 decline, 2 close, 3 blackout
        bool hasChoice;
        bool enabled;
    };
    for (Case c : {Case{"accept", 0, true, true}, Case{"decline", 1, true, false}, Case{"close", 2, false, false},
                   Case{"blackout", 3, false, false}}) {
        SCOPED_TRACE(c.name);
        // The choice and the shown flag outlive the panel, and the engine is not reset between the
        // cases, so without these two lines a case would inherit the result of the one before.
        frame::ThematicMode::DeleteChoice();
        frame::ThematicPopUp::s_shown() = false;
        Object panel = Object::Create("ThematicPopUp");
        auto popup = panel.AddComponent<frame::ThematicPopUp>();
        popup->_rect = panel.AddComponent<RectTransform>();
        std::vector<Ref<Button>> buttons;
        for (const char* name : {"Accept", "Decline", "Close", "Blackout"})
            buttons.push_back(Object::Create(name, panel.transform()).AddComponent<Button>());
        popup->_acceptButton = buttons[0];
        popup->_declineButton = buttons[1];
        popup->_closeButton = buttons[2];
        popup->_blackoutButton = buttons[3];
        int accepted = 0;
        // Assigning replaces the callback of the previous case, so the count belongs to this pass
        // alone.
        frame::ThematicPopUp::OnAcceptButtonClicked() = [&accepted] { ++accepted; };

        popup->Init();
        Engine::RunSeconds(0.6f);
        ASSERT_TRUE(popup->IsPopupShowed);
        buttons[static_cast<size_t>(c.button)]->Press();
        Engine::RunSeconds(0.6f);
        EXPECT_FALSE(popup->IsPopupShowed);
        // Decline, close and blackout all read as disabled, so HasChoice is what tells a stored
        // refusal from an offer that was merely closed.
        EXPECT_EQ(frame::ThematicMode::HasChoice(), c.hasChoice);
        EXPECT_EQ(frame::ThematicMode::IsThematicModeEnabled(), c.enabled);
        EXPECT_EQ(accepted, c.button == 0 ? 1 : 0);
        EXPECT_TRUE(EscapeButtonClickHandler::OnBackButtonClicked().Empty());

        // Again in this process: not shown; with a stored choice the panel is switched off.
        popup->Init();
        Engine::RunSeconds(0.6f);
        EXPECT_FALSE(popup->IsPopupShowed);
        EXPECT_EQ(panel.ActiveSelf(), !c.hasChoice);
        // The frame lets the destruction happen before the next case builds its own panel.
        Object::Destroy(panel);
        Engine::Frame();
    }
}

TEST_F(PopupsTest, QuitTitleTableKeepsTheStoredTextsAndFallsBackToEnglish) {
    const auto& table = frame::QuitGameTitle::quitGameLocalization();
    EXPECT_EQ(table.size(), 42u);
    // Searches from the front, so the first entry with the code wins. The placeholder turns an
    // absent code into a readable text mismatch.
    auto text = [&table](const std::string& code) {
        for (const auto& [c, t] : table)
            if (c == code) return t;
        return std::string("<missing>");
    };
    struct Case {
        const char* code;
        const char* expected;
    };
    // The texts are compared exactly as stored. The Hebrew one is held last letter first, with its
    // question mark at the front, so putting it in reading order would fail here.
    for (Case c : {Case{"en", "Do you want to leave the app?"}, Case{"de", "Möchten Sie die App verlassen?"},
                   Case{"he", "?היצקילפאהמ תאצל םיצור םתא םאה"}, Case{"ja", "アプリをやめる？"}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(text(c.code), c.expected);
    }
    // No language loaded: no code in the table.
    EXPECT_EQ(frame::QuitGameTitle::GetDefaultLanguageQuitTitle(), "Do you want to leave the app?");
}

}  // namespace
