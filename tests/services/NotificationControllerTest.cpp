/*
 * Checks how reminders are registered, scheduled and worded, using the engine's record of
 * notifications and device calls. Starting the controller registers a channel and asks for
 * permission once, remembering that in the preferences. Pausing or quitting the app schedules two
 * reminders, and resuming cancels them. Times are compared exactly, which needs the clock to be
 * fixed first.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/device/DeviceCalls.h"
#include "engine/device/Notifications.h"
#include "engine/locale/Localization.h"
#include "services/rateus/UnixClock.h"
#include "services/notifications/NotificationController.h"
#include "ServicesFixture.h"

using namespace services;
using engine::Notifications;
using Timer = NotificationController::TimerStruct;

namespace {

class NotificationControllerTest : public ServicesTest {
protected:
    // The frame lets the new component start. The permission's answer takes longer, so tests that
    // look at it run more frames.
    static engine::Ref<NotificationController> Started() {
        auto controller = engine::Object::Create("[Notification Controller]").AddComponent<NotificationController>();
        engine::Engine::Frame();
        return controller;
    }
};

TEST_F(NotificationControllerTest, TimerFieldsAreInTheirOrder) {
    // Four different values in braces would expose two swapped fields, which equal values would
    // hide.
    Timer t{1, 2, 3, 4};
    EXPECT_EQ(t.days, 1);
    EXPECT_EQ(t.hours, 2);
    EXPECT_EQ(t.minutus, 3);
    EXPECT_EQ(t.seconds, 4);
    // Built without an object, so nothing has started and the fields still hold their defaults.
    NotificationController defaults;
    EXPECT_EQ(defaults.firstNotificationTimer, (Timer{3, 0, 0, 0}));
    EXPECT_EQ(defaults.repeatNotificationTimer, (Timer{4, 0, 0, 0}));
    EXPECT_TRUE(defaults.locAppTitleKey.empty());
}

TEST_F(NotificationControllerTest, StartKeepsTheObjectAndRegisters) {
    auto controller = Started();
    EXPECT_TRUE(controller->object().IsKept());
    auto channels = Notifications::Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0], (engine::NotificationChannel{"channel_id", "Default Channel", "Generic notifications", 3}));
    EXPECT_EQ(engine::DeviceCalls::Count("Notifications.RequestPermission"), 1);
    // The request is counted at once, but its answer and the stored mark are read a few frames
    // later.
    engine::Engine::RunFrames(3);
    EXPECT_EQ(Notifications::Permission(), engine::NotificationPermission::Granted);
    EXPECT_EQ(engine::Preferences::GetInt("REQUESTED"), 1);
}

TEST_F(NotificationControllerTest, PermissionIsAskedUntilOnceAnswered) {
    Notifications::SetPermissionAnswer(engine::NotificationPermission::Denied);
    Started();
    engine::Engine::RunFrames(3);
    EXPECT_EQ(engine::Preferences::GetInt("REQUESTED"), 1);  // whatever the answer
    EXPECT_EQ(engine::DeviceCalls::Count("Notifications.RequestPermission"), 1);

    // The next run of the app does not ask again.
    engine::Engine::Reset();
    // The stored mark outlasts the engine's reset while the call counter starts again from 0, so a
    // count of 0 means this run did not ask.
    Started();
    engine::Engine::RunFrames(3);
    EXPECT_EQ(engine::DeviceCalls::Count("Notifications.RequestPermission"), 0);
}

TEST_F(NotificationControllerTest, LeavingSchedulesTwoRemindersAndComingBackCancelsThem) {
    constexpr std::int64_t kNow = 1'700'000'000;
    constexpr std::int64_t kDay = 86400;
    UnixClock::SetOverride(kNow);
    auto controller = Started();
    // Set after the start but before the pause, which is when the title is looked up.
    controller->locAppTitleKey = "app-name";
    for (int round = 0; round < 2; ++round) {  // leaving again replaces, never adds
        engine::Engine::Pause(true);
        auto scheduled = Notifications::Scheduled();
        ASSERT_EQ(scheduled.size(), 2u);
        // Three days of 86400 s after 1,700,000,000 is 1,700,259,200. The second reminder adds the
        // repeat time of four days to that, giving day 7, and then comes again every 345,600 s.
        EXPECT_EQ(scheduled[0].fireTime, kNow + 3 * kDay);
        EXPECT_EQ(scheduled[0].repeatSeconds, 0);
        EXPECT_EQ(scheduled[0].text, "The adventures of Wenda Kolp and his friends are waiting for you.");
        EXPECT_EQ(scheduled[1].fireTime, kNow + 7 * kDay);
        EXPECT_EQ(scheduled[1].repeatSeconds, 4 * kDay);
        EXPECT_EQ(scheduled[1].text, "Wenda Kolp and his friends are waiting for you");
        for (const auto& n : scheduled) {
            EXPECT_EQ(n.channel, "channel_id");
            EXPECT_EQ(n.title, "Sandbox House");
            EXPECT_EQ(n.smallIcon, "icon_grey");
            EXPECT_EQ(n.largeIcon, "icon_large");
        }
        engine::Engine::Pause(false);
        EXPECT_TRUE(Notifications::Scheduled().empty());
    }
    // Quitting from the resumed state schedules the pair as well, without a pause before it.
    engine::Engine::Quit();
    EXPECT_EQ(Notifications::Scheduled().size(), 2u);
}

TEST_F(NotificationControllerTest, TextsFallBackToEnglish) {
    struct Case { const char* language; const char* expected; };
    // An unknown language gets the English text right away, while a known one with an empty text
    // returns it empty. The names are found with a small or a capital first letter.
    const Case cases[] = {
        {"german", "Wenda Kolp möchte mit dir spielen!"},
        {"Russian", "Венда Колп зовёт тебя играть!"},
        {"polish", ""},  // a language with empty texts: the caller takes English
        {"klingon", "The adventures of Wenda Kolp and his friends are waiting for you."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotificationController::GetLocalizedText("instant-message", c.language), c.expected) << c.language;

    auto controller = Started();
    ASSERT_TRUE(engine::Localization::SetCurrent("Russian"));
    engine::Engine::Pause(true);
    auto scheduled = Notifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    // The repeating reminder has its own wording, so this differs from the Russian instant message
    // in the table above.
    EXPECT_EQ(scheduled[1].text, "Венде Колпу скучно. Загляни к нему!");
}

}  // namespace
