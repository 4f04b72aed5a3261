/*
 * Writes an event as compact JSON, in full for the service or with the install id masked for the
 * log.
 */
#include "services/stats/StatisticsEvent.h"

#include <nlohmann/json.hpp>

namespace services {

namespace {

std::string Write(const StatisticsEvent& e, const std::string& vendorId) {
    nlohmann::ordered_json out;
    out["bundle_id"] = e.bundle_id;
    out["platform"] = e.platform;
    out["device"] = e.device;
    out["vendor_id"] = vendorId;
    out["event_type"] = e.event_type;
    out["timestamp"] = e.timestamp;
    // The payload passes through text to become an ordered value. Invalid UTF-8 is replaced in
    // both dumps, as the default handler would throw.
    out["payload"] = nlohmann::ordered_json::parse(e.payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string StatisticsEvent::ToJson() const { return Write(*this, vendor_id); }
std::string StatisticsEvent::ToLogJson() const { return Write(*this, "[removed]"); }

}  // namespace services
