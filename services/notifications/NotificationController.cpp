/*
 * Keeps reminders scheduled while the player is away and clears them on return. Start makes the
 * object outlast scene loads, asks for permission and registers the channel that the notifications
 * name. Going to the background looks up two texts, drops whatever is still queued and schedules a
 * single reminder followed by a repeating one. The texts come from a table asset by language name,
 * with English as the fallback.
 */
#include "services/notifications/NotificationController.h"

#include <algorithm>
#include <cctype>

#include "engine/device/Notifications.h"
#include "engine/io/Preferences.h"
#include "engine/locale/Localization.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"
#include "services/notifications/NotificationLocalizedTexts.h"
#include "services/rateus/UnixClock.h"

namespace services {

using engine::Notifications;
using engine::Preferences;

void NotificationController::Start() {
    object().KeepAcrossLoads();
    RegisterForNotif();
}

void NotificationController::RegisterForNotif() {
    // The request waits over several frames for an answer, so it is started and left to run while
    // the channel is registered at once.
    engine::Forget(RequestNotificationPermission());
    Notifications::RegisterChannel({kChannelId, "Default Channel", "Generic notifications", 3});
}

void NotificationController::OnApplicationPause(bool paused) {
    if (!paused) {
        Notifications::CancelAllDisplayed();
        Notifications::CancelAllScheduled();
        return;
    }
    std::string message = GetLocalizedText("instant-message", "");
    // GetLocalizedText already turns to English when a language has no record; this second try is
    // for a record whose text is empty.
    if (message.empty()) message = GetLocalizedText("instant-message", "english");
    std::string later = GetLocalizedText("later-message", "");
    if (later.empty()) later = GetLocalizedText("later-message", "english");
    Notifications::CancelAllDisplayed();
    // Clearing first keeps the set at two: a pause followed by a quit comes through here twice and
    // would otherwise queue each reminder again.
    Notifications::CancelAllScheduled();
    ScheduleAndroidNotification(firstNotificationTimer, repeatNotificationTimer, message, false);
    // The repeating reminder starts one interval after the single one. Fields are added without
    // carrying, which Seconds allows: 20 hours and 10 hours give 30 hours, or 108000 seconds.
    const TimerStruct second{firstNotificationTimer.days + repeatNotificationTimer.days,
                             firstNotificationTimer.hours + repeatNotificationTimer.hours,
                             firstNotificationTimer.minutus + repeatNotificationTimer.minutus,
                             firstNotificationTimer.seconds + repeatNotificationTimer.seconds};
    ScheduleAndroidNotification(second, repeatNotificationTimer, later, true);
}

// Leaving for good leaves the reminders behind, as going to the background does.
void NotificationController::OnApplicationQuit() { OnApplicationPause(true); }

void NotificationController::ScheduleAndroidNotification(const TimerStruct& firstFireTime,
                                                         const TimerStruct& repeatFireTime, const std::string& message,
                                                         bool canRepeat) {
    engine::Notification notification;
    notification.channel = kChannelId;
    // A key with no translation gives an empty title; the notification is still scheduled.
    if (!locAppTitleKey.empty()) notification.title = engine::Localization::Find(locAppTitleKey).value_or("");
    notification.text = message;
    notification.smallIcon = "icon_grey";
    notification.largeIcon = "icon_large";
    // The fire time is a point on the clock, counted from now, while repeatSeconds below is a
    // length of time.
    notification.fireTime = UnixClock::Now() + Seconds(firstFireTime);
    if (canRepeat) notification.repeatSeconds = Seconds(repeatFireTime);
    Notifications::Schedule(std::move(notification));
}

// An empty language means the current one. An unknown text name, or a table without a usable
// record, gives an empty string.
std::string NotificationController::GetLocalizedText(const std::string& nameOfText, std::string language) {
    if (language.empty()) language = engine::Localization::Current();
    // Lower case is needed to match keys such as english. The unsigned char parameter matters, as
    // tolower is undefined for negative values other than EOF.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto texts = engine::Assets::Load<NotificationLocalizedTexts>(NotificationLocalizedTexts::kAssetPath);
    if (!texts) return {};
    const NotificationLocalizedTexts::Record* record = texts->Find(language);
    if (!record) record = texts->Find("english");
    if (!record) return {};
    if (nameOfText == "instant-message") return record->instantMessage;
    if (nameOfText == "later-message") return record->laterMessage;
    return {};
}

// Works from days down to seconds, widening to 64 bits before the first product. 1 day, 2 hours, 3
// minutes and 4 seconds: 26 hours, 1563 minutes, 93784 seconds.
std::int64_t NotificationController::Seconds(const TimerStruct& span) {
    return ((static_cast<std::int64_t>(span.days) * 24 + span.hours) * 60 + span.minutus) * 60 + span.seconds;
}

// Asked until it has once been answered, across runs.
engine::Task<> NotificationController::RequestNotificationPermission() {
    if (Preferences::HasKey(kRequestedKey) && Preferences::GetInt(kRequestedKey) == 1) co_return;
    Notifications::RequestPermission();
    while (Notifications::Permission() == engine::NotificationPermission::Pending) co_await engine::NextFrame();
    // Written only once the state is no longer Pending, whether granted or refused. If the app
    // ends before that, the key stays unset and the next run asks again.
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
