/*
 * Passes events to the analytics service or drops them, by one flag that TrackingController sets
 * once readiness is reported.
 */
#include "services/analytics/SenderEventsTracking.h"

#include <string>

#include "engine/core/Log.h"
#include "services/analytics/TrackingController.h"

namespace services {

void SenderEventsTracking::SendEventsTracking(std::string_view nameEvent,
                                              std::vector<engine::AnalyticsParameter> parameters) {
    if (!TrackingController::IsInitialize) {
        engine::Log::Error("Tracking NO Initialize!!! Event name: " + std::string(nameEvent));
        return;
    }
    // The parameters were taken by value, so moving them out cannot touch the caller's own list.
    engine::Analytics::LogEvent(nameEvent, std::move(parameters));
}

void SenderEventsTracking::SendEventsTracking(std::string_view nameEvent) {
    if (!TrackingController::IsInitialize) return;
    engine::Analytics::LogEvent(nameEvent);
}

}  // namespace services
