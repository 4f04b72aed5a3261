#include "engine/device/Notifications.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceCalls.h"
#include "engine/io/Files.h"
#include "engine/io/MainThreadQueue.h"

#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Engine::Reset forgets everything in memory, as a new start of the game does.
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = Files::PersistentDataPath();
        Files::SetPersistentDataPath(temp_.Path());
        Engine::Reset();
        MainThreadQueue::Drain();
    }
    void TearDown() override {
        Engine::Reset();
        Files::SetPersistentDataPath(old_);
    }

    static constexpr std::int64_t kDay = 24 * 3600;
    test::TempFolder temp_;
    std::filesystem::path old_;
};

TEST_F(NotificationsTest, SchedulesOutliveTheRunAndCancelAllClearsThem) {
    Notifications::RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    Notification first{0, "channel_id", "Sandbox House", "The adventures are waiting.", "icon_grey", "icon_large",
                       1'700'000'000 + 3 * kDay, 0};
    Notification later = first;
    later.text = "Your friends are waiting";
    later.fireTime = 1'700'000'000 + 7 * kDay;
    later.repeatSeconds = 4 * kDay;
    EXPECT_EQ(Notifications::Schedule(first), 1);
    EXPECT_EQ(Notifications::Schedule(later), 2);
    first.id = 1;
    later.id = 2;

    Engine::Reset();  // the next start
    EXPECT_EQ(Notifications::Channels(),
              (std::vector<NotificationChannel>{{"channel_id", "Default Channel", "Generic notifications", 3}}));
    EXPECT_EQ(Notifications::Scheduled(), (std::vector<Notification>{first, later}));

    // The same id replaces; an unregistered channel is refused.
    later.text = "Changed";
    EXPECT_EQ(Notifications::Schedule(later), 2);
    EXPECT_EQ(Notifications::Scheduled().size(), 2u);
    LogCapture log;
    Notification stray = first;
    stray.id = 0;
    stray.channel = "other";
    EXPECT_EQ(Notifications::Schedule(stray), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    Notifications::CancelAllDisplayed();
    Notifications::CancelAllScheduled();
    Engine::Reset();
    EXPECT_TRUE(Notifications::Scheduled().empty());
    EXPECT_EQ(Notifications::Channels().size(), 1u);
}

TEST_F(NotificationsTest, CallsAreRecordedWithTheirArguments) {
    Notifications::RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    Notifications::Schedule({0, "channel_id", "", "Hi", "icon_grey", "icon_large", 100, 60});
    Notifications::CancelAllDisplayed();
    Notifications::CancelAllScheduled();
    EXPECT_EQ(DeviceCalls::Log(),
              (std::vector<DeviceCall>{
                  {"Notifications.RegisterChannel", {"channel_id", "Default Channel", "3", "Generic notifications"}},
                  {"Notifications.Schedule", {"0", "channel_id", "", "Hi", "100", "60"}},
                  {"Notifications.CancelAllDisplayed", {}},
                  {"Notifications.CancelAllScheduled", {}},
              }));
}

TEST_F(NotificationsTest, PermissionIsPendingUntilTheNextFrameThenRemembered) {
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::NotRequested);
    Notifications::RequestPermission();
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::Pending);
    Engine::Reset();  // quit while asking: not an answer
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::NotRequested);
    MainThreadQueue::Drain();  // the old run's answer arrives late and is ignored
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::NotRequested);

    Notifications::RequestPermission();
    Engine::RunFrames(1);
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::Granted);
    Engine::Reset();
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::Granted);

    ASSERT_TRUE(Files::DeleteFile(Notifications::FilePath()));
    Engine::Reset();
    Notifications::SetPermissionAnswer(NotificationPermission::Denied);
    Notifications::RequestPermission();
    Engine::RunFrames(1);
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::Denied);
}

TEST_F(NotificationsTest, ADamagedFileIsLoggedAndReplaced) {
    ASSERT_TRUE(Files::WriteText(temp_ / "device/notifications.json", R"({"scheduled": [{"id": "one"}]})"));
    LogCapture log;
    EXPECT_TRUE(Notifications::Scheduled().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    Notifications::RegisterChannel({"c", "C", "", 3});
    Engine::Reset();
    EXPECT_EQ(Notifications::Channels().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
