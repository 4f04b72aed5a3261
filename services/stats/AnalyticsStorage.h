#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include "services/stats/StatisticsEvent.h"

namespace services {

// Statistics events whose post failed, oldest first, kept in memory for the next pass. The
// list is bounded: past kMaxEvents the oldest is dropped, so a long time offline cannot grow it
// without end.
class AnalyticsStorage {
public:
    static constexpr std::size_t kMaxEvents = 200;

    static void AddEvent(StatisticsEvent event);
    static std::vector<StatisticsEvent> GetEvents();
    static void ClearEvents();

private:
    static inline std::deque<StatisticsEvent> s_events;
};

}  // namespace services
