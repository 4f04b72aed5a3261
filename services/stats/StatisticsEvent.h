#pragma once
#include <cstdint>
#include <string>

#include "engine/io/Json.h"

namespace services {

// One event of the maker's statistics service, posted as one JSON object.
struct StatisticsEvent {
    std::string bundle_id;
    std::string platform;
    std::string device;
    std::string vendor_id;  // the per-install random id
    std::string event_type;
    std::int64_t timestamp = 0;  // Unix seconds when the event happened, kept across re-posts
    engine::Json::Value payload = engine::Json::Value::object();

    // The members in the service's order.
    std::string ToJson() const;
    // The same with the install id taken out, for log lines.
    std::string ToLogJson() const;
};

}  // namespace services
