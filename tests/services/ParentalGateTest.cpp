/*
 * Drives the parental gate, a popup that asks for a sum, through its methods and its keys, and
 * checks its state after set stretches of simulated time. Show starts a task, and an answer or a
 * closing starts an animation; the success or failure callback runs only when that has played, so
 * a test must run the engine before it looks at the counters. The fixture counts both callbacks
 * and reads the right answer from the gate itself, as the numbers are drawn at random. Much of the
 * checking concerns input at the wrong moment: while the gate slides in, shakes or closes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/locale/Localization.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "services/parentalgate/ParentalGateMath.h"
#include "services/parentalgate/ParetalGateTitle.h"
#include "ServicesFixture.h"

using namespace services;

namespace {

class ParentalGateTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        gate = engine::Object::Create("ParentalGate").AddComponent<ParentalGateMath>();
    }
    // The callbacks refer to the fixture's counters, so a test can tell not only which outcome
    // came but also that it came once.
    void Show(bool withAnimation) {
        gate->Show([this] { ++successes; }, [this] { ++failures; }, withAnimation);
    }
    // Computed from the task now shown. It must be read again after each Show and after a wrong
    // answer, because both draw new numbers.
    int RightAnswer() const { return gate->LeftNumber() + gate->RightNumber(); }

    engine::Ref<ParentalGateMath> gate;
    int successes = 0;
    int failures = 0;
};

TEST_F(ParentalGateTest, FirstGateIsKeptAndLaterOnesGo) {
    EXPECT_EQ(ParentalGateMath::instance, gate);
    EXPECT_TRUE(gate->object().IsKept());
    // The second gate removes itself, and the frame that follows lets the removal take effect; the
    // reference then tests false. The first one is kept and so outlives the scene load below.
    auto later = engine::Object::Create("ParentalGate 2").AddComponent<ParentalGateMath>();
    engine::Engine::Frame();
    EXPECT_FALSE(later);
    EXPECT_EQ(ParentalGateMath::instance, gate);
    LoadScene("MainMenu");
    EXPECT_TRUE(gate);
}

TEST_F(ParentalGateTest, TaskIsATwoDigitAddition) {
    // The numbers are random, so many draws are needed to meet the limits. The sums lie between 20
    // + 1 = 21 and 70 + 8 = 78, always two digits, which is what the keypad tests rely on.
    for (int i = 0; i < 200; ++i) {
        Show(false);
        EXPECT_EQ(gate->LeftNumber() % 10, 0);
        EXPECT_GE(gate->LeftNumber(), 20);
        EXPECT_LE(gate->LeftNumber(), 70);
        EXPECT_GE(gate->RightNumber(), 1);
        EXPECT_LE(gate->RightNumber(), 8);
    }
}

TEST_F(ParentalGateTest, RightAnswerRunsSuccessOnceTheGateHasClosed) {
    Show(false);
    EXPECT_TRUE(gate->isPopupShown);
    gate->Answer(RightAnswer());
    gate->Answer(RightAnswer());  // no second closing
    gate->Close();
    // Three checks bracket the closing: nothing yet at 0.9 s, the callback by 1.05 s, and the
    // popup gone by 1.2 s. The callback thus runs while isPopupShown is still true.
    engine::Engine::RunSeconds(0.9f);
    EXPECT_EQ(successes, 0);  // still closing
    EXPECT_TRUE(gate->isPopupShown);
    engine::Engine::RunSeconds(0.15f);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(gate->isPopupShown);  // the fade is still on
    engine::Engine::RunSeconds(0.15f);
    EXPECT_FALSE(gate->isPopupShown);
    // Extra time, to show that the repeated Answer and the Close did not queue a second callback.
    engine::Engine::RunSeconds(2);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(ParentalGateTest, WrongAnswerAsksAgainAndClosingFails) {
    Show(false);
    // The first wrong answer switches touch off, so the other four are ignored. A wrong answer
    // calls neither callback; it only leads to another task.
    for (int i = 0; i < 5; ++i) gate->Answer(RightAnswer() + 1);  // one attempt: the popup shakes meanwhile
    EXPECT_FALSE(gate->touchEnabled);
    engine::Engine::RunSeconds(1);
    EXPECT_FALSE(gate->touchEnabled);  // the new task is still coming back
    engine::Engine::RunSeconds(0.5f);
    EXPECT_TRUE(gate->touchEnabled);
    EXPECT_TRUE(gate->isPopupShown);
    EXPECT_EQ(successes + failures, 0);

    gate->Close();
    // Close has already settled the outcome, so even a right answer cannot turn it into a success.
    gate->Answer(RightAnswer());  // too late: the gate is closing
    engine::Engine::RunSeconds(1);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(gate->isPopupShown);
}

TEST_F(ParentalGateTest, NoAnswersWhileTheGateSlidesIn) {
    Show(true);
    gate->Answer(RightAnswer());
    gate->Close();
    // The slide ends between 0.6 s and 0.8 s. The Answer and the Close given before that are
    // dropped, not held back for later, as the counters still at zero show.
    engine::Engine::RunSeconds(0.6f);
    EXPECT_FALSE(gate->touchEnabled);
    engine::Engine::RunSeconds(0.2f);
    EXPECT_TRUE(gate->touchEnabled);
    EXPECT_EQ(successes + failures, 0);
    gate->Answer(RightAnswer());
    engine::Engine::RunSeconds(1.2f);
    EXPECT_EQ(successes, 1);
}

TEST_F(ParentalGateTest, ACallbackMayOpenTheGateAgain) {
    // The failure callback opens the gate while the first closing is still fading out. The new
    // opening must cancel that fade, or the gate would vanish with its second task unanswered.
    gate->Show([] {}, [this] { Show(false); }, false);
    gate->Close();
    engine::Engine::RunSeconds(1);
    EXPECT_TRUE(gate->isPopupShown);  // the second opening is not closed by the first one's fade
    EXPECT_TRUE(gate->touchEnabled);
    gate->Answer(RightAnswer());
    engine::Engine::RunSeconds(1.2f);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(gate->isPopupShown);
}

TEST_F(ParentalGateTest, KeypadTypesTheAnswerDigitByDigit) {
    ASSERT_EQ(gate->numberButtons.size(), 10u);
    // Finds a key by its object's name, which is the digit itself, so the test does not depend on
    // the order of the buttons.
    auto press = [&](int digit) {
        for (auto& key : gate->numberButtons)
            if (key->object().Name() == std::to_string(digit)) key->Press();
    };
    Show(false);
    const std::string sum = std::to_string(gate->LeftNumber()) + " + " + std::to_string(gate->RightNumber()) + " = ";
    EXPECT_EQ(gate->taskLabel->Text(), sum);
    EXPECT_EQ(gate->answerLabel->Text(), "");

    // A wrong two-digit answer asks a new task; a lone 0 stays replaceable.
    int wrong = RightAnswer() == 99 ? 98 : RightAnswer() + 1;
    // For the task 40 + 2 the wrong answer is 43, typed as 4 and then 3. The second digit
    // completes the answer, with no confirming key.
    press(wrong / 10);
    EXPECT_EQ(gate->input, wrong / 10);
    press(wrong % 10);
    engine::Engine::RunSeconds(1.5f);  // the shake and the new task
    // -1 means that nothing is typed, which keeps it apart from a typed 0.
    EXPECT_EQ(gate->input, -1);
    press(0);
    // Read anew, because the wrong answer has changed the task. The 0 typed before is replaced by
    // the next digit: with 42 as the answer, input goes from 0 to 4.
    int right = RightAnswer();
    press(right / 10);
    EXPECT_EQ(gate->input, right / 10);
    EXPECT_EQ(gate->answerLabel->Text(), std::to_string(right / 10));
    press(right % 10);
    engine::Engine::RunSeconds(1.2f);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(gate->isPopupShown);
    EXPECT_FLOAT_EQ(gate->canvasGroup->GetAlpha(), 0);
}

TEST_F(ParentalGateTest, CloseKeyAndShadeFail) {
    // The same gate is opened twice, so the second round also shows that it can be used again
    // after closing. Each way of closing counts as one failure.
    for (auto key : {gate->closeButton, gate->layerCloseButton}) {
        Show(false);
        EXPECT_TRUE(gate->canvasGroup->BlocksRaycasts());
        key->Press();
        engine::Engine::RunSeconds(1);
    }
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(gate->canvasGroup->BlocksRaycasts());
}

TEST_F(ParentalGateTest, BackKeyClosesAnOpenGateButNotARightAnswer) {
    auto back = [] { frame::EscapeButtonClickHandler::OnBackButtonClicked().Invoke(); };
    back();  // a closed gate ignores it
    engine::Engine::RunSeconds(1);
    EXPECT_EQ(failures, 0);

    Show(true);
    // The back key works during the slide, where Close called directly is ignored.
    back();  // even while it slides in
    engine::Engine::RunSeconds(1.2f);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(gate->isPopupShown);

    Show(false);
    gate->Answer(RightAnswer());
    // The right answer is already in, so the back key must not turn it into a failure; the failure
    // counted here is the one from before.
    back();
    engine::Engine::RunSeconds(1.2f);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 1);
}

TEST_F(ParentalGateTest, SlidesAndTurnsInAndOut) {
    auto pose = [&] {
        return std::pair(gate->popupTransform->AnchoredPosition(), gate->popupTransform->transform().LocalEulerAngles().z);
    };
    EXPECT_FLOAT_EQ(pose().second, ParentalGateMath::kClosedAngle);
    // With animation the popup moves from its closed pose to position 0 and angle 0. After
    // closing, the position and the angle must be back at the constants, ready for the next
    // opening.
    Show(true);
    engine::Engine::RunSeconds(0.8f);
    EXPECT_NEAR(pose().first.x, 0, 0.01f);
    EXPECT_NEAR(pose().first.y, 0, 0.01f);
    EXPECT_NEAR(pose().second, 0, 0.01f);
    gate->Close();
    engine::Engine::RunSeconds(1);
    EXPECT_NEAR(pose().first.x, ParentalGateMath::kClosedX, 0.01f);
    EXPECT_NEAR(pose().second, ParentalGateMath::kClosedAngle, 0.01f);
}

TEST_F(ParentalGateTest, ClearKeyShowsWhileOneDigitIsTyped) {
    Show(false);
    auto visible = [&] { return gate->clearAnswerButton->object().ActiveSelf(); };
    EXPECT_FALSE(visible());
    int right = RightAnswer();
    gate->Input(right / 10);
    EXPECT_TRUE(visible());
    // Clearing puts input back to -1 and hides the key again. Once two digits are in, the key is
    // hidden as well, since the answer is already given.
    gate->clearAnswerButton->Press();
    EXPECT_FALSE(visible());
    EXPECT_EQ(gate->input, -1);
    gate->Input(right / 10);
    gate->Input(right % 10);
    EXPECT_FALSE(visible());
    engine::Engine::RunSeconds(1.2f);
    EXPECT_EQ(successes, 1);
}

TEST_F(ParentalGateTest, TitleSpeaksTheCurrentLanguage) {
    struct Case { const char* language; const char* title; };
    const Case cases[] = {
        {"English", "Solve the problem to continue"},
        {"Russian", "Решите задачу, чтобы продолжить"},
        {"German", "Lösen Sie das Problem, um fortzufahren"},
    };
    for (const Case& c : cases) {
        // A language that is not present is skipped, so the test checks only the titles it can
        // load.
        if (!engine::Localization::HasLanguage(c.language)) continue;
        ASSERT_TRUE(engine::Localization::SetCurrent(c.language));
        EXPECT_EQ(ParetalGateTitle::GetDefaultLanguageQuitTitle(), c.title) << c.language;
    }
    engine::Engine::Frame();
    ASSERT_TRUE(gate->titleLabel);
    EXPECT_FALSE(gate->titleLabel->Text().empty());
}

// Both variants over many draws: the easy one is tens plus a digit, the difficult one a
// two-digit number plus tens whose tens add up to at most 8; GetInstance goes back to easy.
TEST_F(ParentalGateTest, EasyAndDifficultTasks) {
    std::vector<std::string> lines;
    // The sink writes into the local list, so it must be removed before the test ends; otherwise
    // later log lines would go to a list that no longer exists.
    int sink = engine::Log::AddSink([&](const engine::LogLine& line) { lines.push_back(line.text); });
    struct Case { bool difficult; const char* log; };
    for (Case c : {Case{false, "NO DIFFICULT PROBLEM"}, Case{true, "DIFFICULT PROBLEM"}}) {
        lines.clear();
        gate->SetDifficultyLevel(c.difficult);
        for (int i = 0; i < 300; ++i) {
            Show(false);
            int left = gate->LeftNumber(), right = gate->RightNumber();
            if (c.difficult) {
                EXPECT_GE(left, 11);
                EXPECT_NE(left % 10, 0);
                EXPECT_EQ(right % 10, 0);
                EXPECT_GE(right, 10);
                // Limits the tens so that no sum has three digits: 47 + 40 has tens 4 + 4 = 8 and
                // gives 87, and the largest possible sum is 89.
                EXPECT_LE(left / 10 + right / 10, 8) << left << " + " << right;
            } else {
                EXPECT_EQ(left % 10, 0);
                EXPECT_TRUE(left >= 20 && left <= 70 && right >= 1 && right <= 8) << left << " + " << right;
            }
            // The callbacks must go before Close, which would otherwise count a failure in each of
            // the 600 rounds.
            gate->RemoveCallbacks();
            gate->Close();
            engine::Engine::RunSeconds(0.7f);
        }
        // Compares whole lines, so "DIFFICULT PROBLEM" is not counted inside "NO DIFFICULT
        // PROBLEM". Exactly 300 means one line for each Show.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.log), 300) << c.log;
    }
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(successes + failures, 0);  // the callbacks were forgotten before each closing
    EXPECT_EQ(ParentalGate::GetInstance(true), gate.Get());
    EXPECT_TRUE(ParentalGate::_isParticipatingInABTest);
    EXPECT_FALSE(gate->_isDifficultProblem);
}

// The cursor blinks only while a digit is awaited, and steps on after the first digit.
TEST_F(ParentalGateTest, CursorBlinksWhileADigitIsAwaited) {
    auto alpha = [&] { return gate->cursorLabel->GetColor().a; };
    // Reads the position of the cursor's parent, as that is the object which moves from digit to
    // digit.
    auto x = [&] {
        return gate->cursorLabel->object().transform().Parent().object().GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    };
    engine::Engine::RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(alpha(), 0);  // closed
    Show(false);
    float seen = 0, before = x();
    // 48 frames of 1/60 s make 0.8 s. The highest alpha is kept because a single look could fall
    // into the dark part of the blink.
    for (int i = 0; i < 48; ++i) {
        engine::Engine::Frame(1.0f / 60);
        seen = std::max(seen, alpha());
    }
    EXPECT_GT(seen, 0.9f);
    gate->Input(RightAnswer() / 10);
    EXPECT_GT(x(), before);
    gate->Input(RightAnswer() % 10);
    engine::Engine::RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(alpha(), 0);  // answered: nothing more awaited
}

// The gate canvas follows the screen: width-matched in portrait, height-matched in landscape.
TEST_F(ParentalGateTest, CanvasReferenceFollowsTheOrientation) {
    gate->SetVerticalOrientation();
    EXPECT_FLOAT_EQ(gate->canvasScaler->MatchWidthOrHeight(), 0);
    EXPECT_FLOAT_EQ(gate->canvasScaler->ReferenceResolution().y, 0);
    // The size depends on the device, so either constant is accepted, but landscape must then use
    // the same one on the other axis.
    float size = gate->canvasScaler->ReferenceResolution().x;
    EXPECT_TRUE(size == ParentalGateMath::kTabletReference || size == ParentalGateMath::kPhoneReference);
    gate->SetHorizonatalOrientation();
    EXPECT_FLOAT_EQ(gate->canvasScaler->MatchWidthOrHeight(), 1);
    EXPECT_FLOAT_EQ(gate->canvasScaler->ReferenceResolution().x, 0);
    EXPECT_FLOAT_EQ(gate->canvasScaler->ReferenceResolution().y, size);
}

}  // namespace
