#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/device/DeviceCalls.h"
#include "engine/device/Notifications.h"
#include "services/notifications/NotificationController.h"
#include "ServicesFixture.h"

using namespace services;
using engine::Notifications;
using Timer = NotificationController::TimerStruct;

namespace {

class NotificationControllerTest : public ServicesTest {
protected:
    static engine::Ref<NotificationController> Started() {
        auto controller = engine::Object::Create("[Notification Controller]").AddComponent<NotificationController>();
        engine::Engine::Frame();
        return controller;
    }
};

TEST_F(NotificationControllerTest, TimerFieldsAreInTheirOrder) {
    Timer t{1, 2, 3, 4};
    EXPECT_EQ(t.days, 1);
    EXPECT_EQ(t.hours, 2);
    EXPECT_EQ(t.minutus, 3);
    EXPECT_EQ(t.seconds, 4);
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
    Started();
    engine::Engine::RunFrames(3);
    EXPECT_EQ(engine::DeviceCalls::Count("Notifications.RequestPermission"), 0);
}

}  // namespace
