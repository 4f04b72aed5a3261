/*
 * Runs the menu's start-up component against tables of devices and states, then checks the frame
 * rate, input and quality settings it leaves, whether it asks for the rating prompt, and what a
 * back key press does. The first two tests reset the engine for each case and build a bare object
 * from a template. The back key tests open the authored menu instead, because the popups they look
 * at belong to it.
 */
#include <string>
#include <utility>

#include "MenuFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Templates.h"
#include "frame/mainmenu/Initializer.h"
#include "frame/popups/QuitGamePopup.h"
#include "frame/popups/ThematicPopUp.h"
#include "services/parentalgate/ParentalGateMath.h"
#include "services/rateus/RateUs.h"

using namespace engine;
using frame::Initializer;

namespace {

class InitializerTest : public MenuTest {
protected:
    // Must return void, because ASSERT_TRUE leaves the function with a bare return; a failure here
    // ends this helper but not the test that called it. The frame at the end lets the new
    // component run before the caller checks its effects.
    static void CreateInitializer() {
        Templates::Add("Test/Initializer", R"({"root": {"name": "Initializer", "components": [{
            "type": "WendaKolp.Structure.MainMenu.Initializer", "fields": {"_menu": "audio/mixers/main#Menu"}}]}})");
        ASSERT_TRUE(Templates::Instantiate("Test/Initializer"));
        Engine::Frame();
    }
};

// 30 frames a second up to 2048 MB of memory, 60 above; input and quality switched as the menu
// wants them whatever the device.
TEST_F(InitializerTest, FrameRateDropsToThirtyAtOrBelow2048Mb) {
    struct Case {
        int memoryMb;
        int fps;
    };
    // 2047, 2048 and 2049 straddle the limit by one megabyte, so a strict comparison would fail on
    // the 2048 row.
    for (Case c : {Case{1024, 30}, Case{2047, 30}, Case{2048, 30}, Case{2049, 60}, Case{8192, 60}}) {
        SCOPED_TRACE(c.memoryMb);
        Engine::Reset();
        DeviceFacts facts;
        facts.memoryMb = c.memoryMb;
        DeviceProfile::Set(facts);
        // Multi-touch starts on and the rate at 60, the opposite of what the low-memory rows
        // expect, so a component that changed nothing would fail them.
        Input::SetMultiTouchEnabled(true);
        Time::SetTargetFrameRate(60);
        CreateInitializer();
        EXPECT_EQ(Time::TargetFrameRate(), c.fps);
        EXPECT_FALSE(Input::MultiTouchEnabled());
        EXPECT_EQ(Initializer::Quality().vSyncCount, 0);
        EXPECT_EQ(Initializer::Quality().antiAliasing, 0);
    }
}

// The rate-us prompt is asked for only when a controller exists and its score is above 0.
TEST_F(InitializerTest, RateUsPromptOnlyWithAScore) {
    struct Case {
        bool controller;
        int score;
        bool asked;
    };
    // In the first row no controller is created, so its score of 3 is never set anywhere.
    for (Case c : {Case{false, 3, false}, Case{true, 0, false}, Case{true, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.controller) + " " + std::to_string(c.score));
        Engine::Reset();
        if (c.controller) {
            auto rateUs = Object::Create("[Rate Us Controller]").AddComponent<services::RateUs>();
            Engine::Frame();
            ASSERT_TRUE(services::RateUs::instance);
            rateUs->SetScore(c.score);
        }
        // Capturing starts only after the controller has its score, so the line looked for has to
        // come from the initializer's own start-up.
        LogCapture log;
        CreateInitializer();
        EXPECT_EQ(log.Contains("ShowRateUsPopup is called"), c.asked);
    }
}

// The back key opens the quit question; while the themed offer shows it only closes the offer.
TEST_F(InitializerTest, BackKeyOpensTheQuitPopupUnlessTheOfferShows) {
    struct Case {
        bool offerAnswered;
        bool quitShown;
    };
    bool first = true;
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.offerAnswered);
        // std::exchange hands back the old value, so the first pass keeps the set-up gtest already
        // made and the second builds a fresh harness and wiped home. Otherwise the answer saved by
        // the first case would keep the offer from showing.
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
        }
        // Passing false saves an answer, so the offer stays away; nullopt saves none, so it is
        // showing when the back key is pressed.
        if (c.offerAnswered) OpenMenu(false);
        else OpenMenu(std::nullopt);
        auto offer = frame::ThematicPopUp::Instance();
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->IsPopupShowed, !c.offerAnswered);
        H().PressBack();
        H().StepSeconds(1.0f);
        auto quit = frame::QuitGamePopup::Instance();
        ASSERT_TRUE(quit);
        EXPECT_EQ(quit->IsPopupShowed, c.quitShown);
        EXPECT_FALSE(offer->IsPopupShowed);
    }
}

// With the parental gate open, the back key closes the gate and asks nothing else.
TEST_F(InitializerTest, BackKeyWithTheGateOpenOnlyClosesTheGate) {
    OpenMenu(false);
    auto gate = services::ParentalGateMath::instance;
    ASSERT_TRUE(gate);
    int failures = 0;
    // Closing by the back key has to count as a failed gate, and exactly once, which is why the
    // failure callback counts its calls.
    gate->Show([] {}, [&failures] { ++failures; }, true);
    H().StepSeconds(1.0f);
    H().PressBack();
    H().StepSeconds(1.0f);
    EXPECT_FALSE(gate->isPopupShown);
    EXPECT_EQ(failures, 1);
    auto quit = frame::QuitGamePopup::Instance();
    ASSERT_TRUE(quit);
    EXPECT_FALSE(quit->IsPopupShowed);
}

}  // namespace

