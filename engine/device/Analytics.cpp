/*
 * Sends events and user properties along one path: drop them if collection is off, scrub the
 * device id, append a JSON line to the file, then remember them in memory. The memory copy, the
 * settings and the readiness threads share one mutex, which is not held during file writes.
 * Readiness checks run on their own threads, which Reset or the state's destructor joins.
 */
#include "engine/device/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"

#include <fstream>
#include <mutex>
#include <thread>

namespace engine {
namespace {

constexpr const char* kFile = "analytics/events.jsonl";
constexpr const char* kRemoved = "[removed]";

struct State {
    std::mutex mutex;
    std::string status{Analytics::kAvailable};
    bool collecting = true;
    std::vector<AnalyticsEvent> events;
    std::map<std::string, std::string> properties;
    std::vector<std::thread> checks;

    // Destroying a joinable std::thread terminates the program, so checks still held at exit are
    // joined first.
    ~State() {
        for (auto& t : checks)
            if (t.joinable()) t.join();
    }
};

State& S() {
    static State state;
    return state;
}

// The install's id identifies a child's device: it never reaches the analytics record.
void Scrub(std::string& value, const std::string& deviceId) {
    // Without the empty check, an empty id would be found in every value. A match replaces the
    // whole value: with the id "abc", "user-abc-1" becomes "[removed]".
    if (!deviceId.empty() && value.find(deviceId) != std::string::npos) {
        Log::Error("An analytics value held the device id; it was removed");
        value = kRemoved;
    }
}

void Append(const nlohmann::ordered_json& line) {
    auto path = Files::PersistentPath(kFile);
    if (!path || !Files::CreateFolder(path->parent_path())) {
        Log::Error("Analytics record not written: no folder for it");
        return;
    }
    std::ofstream out(*path, std::ios::app | std::ios::binary);
    // An indent of -1 keeps the object on one line, and dump escapes line breaks inside strings,
    // so each record stays a single line. The replace handler substitutes invalid UTF-8 where the
    // default would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) Log::Error("Analytics record not written");
}

// Moves the threads out under the lock, leaving the list empty, so the caller can join them
// without holding it.
std::vector<std::thread> TakeChecks() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return std::move(s.checks);
}

const bool kResetRegistered = (Engine::AddResetHook([] { Analytics::Reset(); }), true);

}  // namespace

void Analytics::CheckReadiness(std::function<void(const std::string& status)> report) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The status is copied now, so a later SetReadinessStatus affects only checks started after
    // it.
    std::string status = s.status;
    s.checks.emplace_back([report = std::move(report), status = std::move(status)] {
        if (report) report(status);
    });
}

void Analytics::SetReadinessStatus(std::string status) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.status = std::move(status);
}

void Analytics::SetCollectionEnabled(bool enabled) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.collecting = enabled;
}

bool Analytics::CollectionEnabled() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.collecting;
}

void Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    if (!CollectionEnabled()) return;
    std::string deviceId = Preferences::GetString(AppInfo::kDeviceIdKey);
    AnalyticsEvent event{std::string(name), std::move(parameters)};
    Scrub(event.name, deviceId);
    // The ordered object keeps parameters in the order given. A repeated name overwrites the
    // earlier value in the file, while the event in memory keeps both.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (auto& p : event.parameters) {
        Scrub(p.name, deviceId);
        if (auto* text = std::get_if<std::string>(&p.value)) {
            Scrub(*text, deviceId);
            params[p.name] = *text;
        } else if (auto* whole = std::get_if<std::int64_t>(&p.value)) {
            params[p.name] = *whole;
        } else {
            params[p.name] = std::get<double>(p.value);
        }
    }
    Append({{"type", "event"}, {"name", event.name}, {"params", std::move(params)}});
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Runs even when Append failed, so Events() can hold an event that the file lacks.
    s.events.push_back(std::move(event));
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!CollectionEnabled()) return;
    std::string deviceId = Preferences::GetString(AppInfo::kDeviceIdKey);
    std::string key(name), text(value);
    Scrub(key, deviceId);
    Scrub(text, deviceId);
    Append({{"type", "user_property"}, {"name", key}, {"value", text}});
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Memory keeps the latest value for a name, while the file gains a line for every call.
    s.properties[key] = text;
}

std::vector<AnalyticsEvent> Analytics::Events() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.events;
}

std::map<std::string, std::string> Analytics::UserProperties() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.properties;
}

std::filesystem::path Analytics::EventsFile() { return Files::PersistentPath(kFile).value_or(std::filesystem::path()); }

// Joins the check threads, so a report must not call this itself.
void Analytics::Reset() {
    // Joined outside the lock: a report may call back into this class.
    for (auto& t : TakeChecks())
        if (t.joinable()) t.join();
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.status = std::string(kAvailable);
    s.collecting = true;
    s.events.clear();
    s.properties.clear();
}

}  // namespace engine
