#include "services/notifications/NotificationController.h"

#include "engine/device/Notifications.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflection.h"

namespace services {

using engine::Notifications;
using engine::Preferences;

void NotificationController::Start() {
    object().KeepAcrossLoads();
    RegisterForNotif();
}

void NotificationController::RegisterForNotif() {
    engine::Forget(RequestNotificationPermission());
    Notifications::RegisterChannel({kChannelId, "Default Channel", "Generic notifications", 3});
}

// Asked until it has once been answered, across runs.
engine::Task<> NotificationController::RequestNotificationPermission() {
    if (Preferences::HasKey(kRequestedKey) && Preferences::GetInt(kRequestedKey) == 1) co_return;
    Notifications::RequestPermission();
    while (Notifications::Permission() == engine::NotificationPermission::Pending) co_await engine::NextFrame();
    Preferences::SetInt(kRequestedKey, 1);
    co_await engine::NextFrame();
}

ENGINE_REGISTER(NotificationController::TimerStruct, "Services.NotificationController.TimerStruct") {
    t.Field("days", &NotificationController::TimerStruct::days);
    t.Field("hours", &NotificationController::TimerStruct::hours);
    t.Field("minutus", &NotificationController::TimerStruct::minutus);
    t.Field("seconds", &NotificationController::TimerStruct::seconds);
}

ENGINE_REGISTER(NotificationController, "Services.NotificationController") {
    t.Field("locAppTitleKey", &NotificationController::locAppTitleKey);
    t.Field("firstNotificationTimer", &NotificationController::firstNotificationTimer);
    t.Field("repeatNotificationTimer", &NotificationController::repeatNotificationTimer);
}

}  // namespace services
