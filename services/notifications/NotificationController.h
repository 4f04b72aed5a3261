#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"

namespace services {

// Local notifications: asks once for the permission to post them, registers the channel, and
// while the app is away keeps two reminders scheduled on the device.
class NotificationController : public engine::Component {
    ENGINE_REFLECT(NotificationController);

public:
    // A span of that many days, hours, minutes and seconds.
    struct TimerStruct {
        ENGINE_REFLECT(TimerStruct);

    public:
        std::int32_t days = 0;
        std::int32_t hours = 0;
        std::int32_t minutus = 0;
        std::int32_t seconds = 0;

        bool operator==(const TimerStruct&) const = default;
    };

    static constexpr const char* kRequestedKey = "REQUESTED";
    static constexpr const char* kChannelId = "channel_id";

    std::string locAppTitleKey;
    TimerStruct firstNotificationTimer{3, 0, 0, 0};
    TimerStruct repeatNotificationTimer{4, 0, 0, 0};

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void RegisterForNotif();

    void ScheduleAndroidNotification(const TimerStruct& firstFireTime, const TimerStruct& repeatFireTime,
                                     const std::string& message, bool canRepeat);
    // The reminder text of that language ("": the current one), else the English one.
    static std::string GetLocalizedText(const std::string& nameOfText, std::string language);
    static std::int64_t Seconds(const TimerStruct& span);

private:
    engine::Task<> RequestNotificationPermission();
};

}  // namespace services
