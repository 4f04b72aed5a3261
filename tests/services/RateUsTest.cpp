/*
 * Tests the controller that asks players to rate the app: when it may ask, what it stores and how
 * it asks on different stores. Score, rated flag and last shown time live in the preferences, so
 * the tests plant and read them there directly. The clock is fixed by an override and the store is
 * chosen through the device profile. A request has to pass the three-day wait first, then takes
 * the way of asking that fits the store, and it is recorded only when that store could show
 * something.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/AlertDialog.h"
#include "engine/device/DeviceCalls.h"
#include "engine/device/StoreReview.h"
#include "engine/locale/Localization.h"
#include "engine/net/Links.h"
#include "services/rateus/RateUs.h"
#include "services/rateus/UnixClock.h"
#include "ServicesFixture.h"

using namespace services;
using engine::Preferences;

namespace {

constexpr std::int64_t kNow = 1'700'000'000;
// The keys are spelled out here instead of being taken from RateUs, so renaming one there, which
// would cut players off from their saved values, makes these tests fail.
constexpr const char* kScore = "RateUsDialogue_Score";
constexpr const char* kRated = "RateUsDialogue_Rated";
constexpr const char* kLastShown = "RateUsDialoguePreferencesKey_LastShownTime";

class RateUsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        UnixClock::SetOverride(kNow);
        engine::Links::ClearOpened();
    }
    // Changes only the store and keeps the other facts. Tests call it after the controller has
    // started, so the store has to be looked up when the prompt is requested and not at start-up.
    void UseStore(engine::Store store) {
        auto facts = engine::DeviceProfile::Get();
        facts.store = store;
        engine::DeviceProfile::Set(facts);
    }
    // The frame lets the new controller start up; for the first one, RateUs::instance is set by
    // the time this returns.
    engine::Ref<RateUs> Started() {
        auto rate = engine::Object::Create("[Rate Us Controller]").AddComponent<RateUs>();
        engine::Engine::Frame();
        return rate;
    }
};

TEST_F(RateUsTest, FirstStartedControllerIsKeptAndUsed) {
    EXPECT_FALSE(RateUs::instance);
    auto first = Started();
    auto second = Started();
    EXPECT_EQ(RateUs::instance, first);
    EXPECT_TRUE(first->object().IsKept());
    EXPECT_TRUE(second);  // stays, unused
    EXPECT_FALSE(second->object().IsKept());
}

TEST_F(RateUsTest, ScoreIsAPlainPreferenceThatGrows) {
    auto rate = Started();
    EXPECT_EQ(rate->GetScore(), 0);
    rate->IncreamentScore(1);
    rate->IncreamentScore(1);
    rate->IncreamentScore(3);
    EXPECT_EQ(rate->GetScore(), 5);
    EXPECT_EQ(Preferences::GetInt(kScore), 5);
    // Writing 41 past the controller and reading 42 after one more point shows that it works on
    // the stored value and keeps no copy of its own.
    Preferences::SetInt(kScore, 41);
    rate->IncreamentScore(1);
    EXPECT_EQ(rate->GetScore(), 42);
}

// The distance from the last showing counts in both directions: 3 days are 259200 seconds, so
// 259199 on either side of now blocks the prompt and 259200 allows it. Without this, a stored time
// far in the future would silence the prompt until the clock caught up.
TEST_F(RateUsTest, PromptWaitsThreeDaysBetweenShowings) {
    struct Case {
        const char* what;
        std::optional<std::string> lastShown;
        bool shown;
    };
    const Case cases[] = {
        {"never shown", std::nullopt, true},
        {"empty text", std::string(""), true},
        {"one second short of 3 days", std::to_string(kNow - 259199), false},
        {"exactly 3 days", std::to_string(kNow - 259200), true},
        {"clock set back", std::to_string(kNow + 259199), false},
        {"clock set back by more than 3 days", std::to_string(kNow + 259200), true},
        {"shown just now", std::to_string(kNow), false},
    };
    auto rate = Started();
    UseStore(engine::Store::Google);
    for (const Case& c : cases) {
        // Each case starts from empty preferences with the score planted at 7: a showing resets it
        // to 0, a blocked request leaves it alone.
        Preferences::DeleteAll();
        if (c.lastShown) Preferences::SetString(kLastShown, *c.lastShown);
        Preferences::SetInt(kScore, 7);
        engine::LogCapture log;
        rate->ShowRateUsPopup(false);
        EXPECT_TRUE(log.Contains("ShowRateUsPopup is called")) << c.what;
        EXPECT_EQ(log.Contains("Show Popup"), c.shown) << c.what;
        EXPECT_EQ(log.Contains("Short time Show Popup not shown"), !c.shown) << c.what;
        EXPECT_EQ(rate->GetScore(), c.shown ? 0 : 7) << c.what;
        EXPECT_EQ(rate->GetRated(), c.shown) << c.what;
        EXPECT_EQ(Preferences::GetString(kLastShown), c.shown ? std::to_string(kNow) : c.lastShown.value_or(""))
            << c.what;
    }
}

TEST_F(RateUsTest, SecondShowingTheSameDayChangesNothing) {
    auto rate = Started();
    UseStore(engine::Store::Google);
    rate->ShowRateUsPopup(false);
    ASSERT_EQ(Preferences::GetInt(kRated), 1);
    rate->IncreamentScore(2);
    UnixClock::SetOverride(kNow + 3600);
    engine::LogCapture log;
    // Passing true skips the one-second delay that the Amazon dialog has, but not the three-day
    // wait.
    rate->ShowRateUsPopup(true);
    EXPECT_TRUE(log.Contains("Short time Show Popup not shown"));
    EXPECT_EQ(rate->GetScore(), 2);
    EXPECT_EQ(Preferences::GetString(kLastShown), std::to_string(kNow));
}

// An unreadable time is replaced by the current one and the wait is measured from there: 0 seconds
// have passed, so this call shows nothing and the next chance is three days away.
TEST_F(RateUsTest, DamagedLastShownTimeIsRepairedToNow) {
    auto rate = Started();
    Preferences::SetString(kLastShown, "abc");
    engine::LogCapture log;
    rate->ShowRateUsPopup(false);
    EXPECT_TRUE(log.Contains("Failed to parse lastTimeShown!"));
    EXPECT_TRUE(log.Contains("Short time Show Popup not shown"));
    EXPECT_EQ(Preferences::GetString(kLastShown), std::to_string(kNow));
    EXPECT_FALSE(Preferences::HasKey(kRated));
}

TEST_F(RateUsTest, GoogleBuildLaunchesTheInAppReview) {
    auto rate = Started();
    UseStore(engine::Store::Google);
    rate->ShowRateUsPopup(false);
    EXPECT_EQ(engine::DeviceCalls::Count("StoreReview.Request"), 1);
    EXPECT_EQ(engine::DeviceCalls::Count("StoreReview.Launch"), 1);
    EXPECT_TRUE(engine::AlertDialog::Shown().empty());

    // A refused flow is logged with its code and shows nothing.
    UnixClock::SetOverride(kNow + 3 * 86400);
    engine::StoreReview::SetFailure(42);
    engine::LogCapture log;
    rate->IncreamentScore(4);
    rate->ShowRateUsPopup(false);
    EXPECT_TRUE(log.ContainsPart("42"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The counter runs over the whole test, so this 1 is still the first launch; the refused flow
    // did not add a second.
    EXPECT_EQ(engine::DeviceCalls::Count("StoreReview.Launch"), 1);
    // Nothing was put in front of the player, so nothing counts as shown.
    EXPECT_EQ(rate->GetScore(), 4);
    EXPECT_EQ(Preferences::GetString(kLastShown), std::to_string(kNow));
}

// A store without a review flow shows nothing, so nothing is recorded as shown.
TEST_F(RateUsTest, AStoreWithoutAReviewFlowRecordsNothing) {
    auto rate = Started();
    UseStore(engine::Store::Other);
    Preferences::SetInt(kScore, 7);
    engine::LogCapture log;
    rate->ShowRateUsPopup(false);
    // Runs past the one second that the Amazon dialog waits, so a delayed dialog would have turned
    // up by now.
    engine::Engine::RunSeconds(1.5f);
    EXPECT_FALSE(log.Contains("Show Popup"));
    EXPECT_EQ(rate->GetScore(), 7);
    EXPECT_FALSE(rate->GetRated());
    EXPECT_FALSE(Preferences::HasKey(kLastShown));
    EXPECT_TRUE(engine::AlertDialog::Shown().empty());
    EXPECT_EQ(engine::DeviceCalls::Count("StoreReview.Request"), 0);
}

TEST_F(RateUsTest, AmazonBuildAsksInItsOwnDialog) {
    auto rate = Started();
    UseStore(engine::Store::Amazon);
    rate->ShowRateUsPopup(false);
    EXPECT_TRUE(engine::AlertDialog::Pending().empty());  // a second first
    engine::Engine::RunSeconds(1.1f);
    auto pending = engine::AlertDialog::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].title, "Enjoying the Sandbox House?");
    EXPECT_EQ(pending[0].message, "Please rate it on the Amazon.");
    EXPECT_EQ(pending[0].buttons, (std::vector<std::string>{"Rate Now", "No, thanks"}));
    EXPECT_EQ(engine::DeviceCalls::Count("StoreReview.Request"), 0);
    ASSERT_TRUE(engine::AlertDialog::Answer(0));
    engine::Engine::Frame();
    EXPECT_EQ(engine::Links::Opened(), (std::vector<std::string>{std::string("amzn://apps/android?p=") + kAppId}));

    // Shown for the score: no wait, and "later" opens nothing.
    UnixClock::SetOverride(kNow + 3 * 86400);
    rate->ShowRateUsPopup(true);
    ASSERT_EQ(engine::AlertDialog::Pending().size(), 1u);
    // Button 1 is the refusal, so the count below stays at the one link opened earlier.
    ASSERT_TRUE(engine::AlertDialog::Answer(1));
    engine::Engine::Frame();
    EXPECT_EQ(engine::Links::Opened().size(), 1u);
}

TEST_F(RateUsTest, AmazonDialogSpeaksTheChildsLanguage) {
    auto rate = Started();
    UseStore(engine::Store::Amazon);
    ASSERT_TRUE(engine::Localization::SetCurrent("Russian"));
    // The language is set before this call, and the dialog takes its texts from it. Passing true
    // makes the dialog pending at once, so no time has to run.
    rate->ShowRateUsPopup(true);
    auto pending = engine::AlertDialog::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].title, "Нравится Домик-песочница?");
    EXPECT_EQ(pending[0].message, "Пожалуйста, оцените в Amazon.");
    EXPECT_EQ(pending[0].buttons, (std::vector<std::string>{"Оценить", "Нет, спасибо"}));
}

}  // namespace
