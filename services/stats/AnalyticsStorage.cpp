/*
 * Holds failed events in one queue shared by the process; a reader copies them with GetEvents and
 * then empties it with ClearEvents.
 */
#include "services/stats/AnalyticsStorage.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace services {

namespace {
const bool kResetRegistered = (engine::Engine::AddResetHook([] { AnalyticsStorage::ClearEvents(); }), true);
}  // namespace

void AnalyticsStorage::AddEvent(StatisticsEvent event) {
    // Room is made before adding: with 200 held, the front one goes and the new one is again the
    // 200th.
    if (s_events.size() >= kMaxEvents) {
        engine::Log::Message("AnalyticsStorage: full, the oldest event (" + s_events.front().event_type +
                             ") is dropped");
        s_events.pop_front();
    }
    s_events.push_back(std::move(event));
}

std::vector<StatisticsEvent> AnalyticsStorage::GetEvents() { return {s_events.begin(), s_events.end()}; }

void AnalyticsStorage::ClearEvents() { s_events.clear(); }

}  // namespace services
