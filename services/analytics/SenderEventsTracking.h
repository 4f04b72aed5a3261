#pragma once
#include <string_view>
#include <vector>

#include "engine/device/Analytics.h"

namespace services {

// The one gate every analytics event passes: it sends only while the analytics service has
// reported itself ready (TrackingController::IsInitialize); nothing is queued.
class SenderEventsTracking {
public:
    // Not ready: the event is dropped with an error line naming it.
    static void SendEventsTracking(std::string_view nameEvent, std::vector<engine::AnalyticsParameter> parameters);
    // Not ready: the event is dropped silently.
    static void SendEventsTracking(std::string_view nameEvent);
};

}  // namespace services
