#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // in the order given

    bool operator==(const AnalyticsEvent&) const = default;
};

// The analytics service client, standing in for the phone's: it records what it is asked and
// appends it to "analytics/events.jsonl" in the persistent data folder, one JSON object a line:
//   {"type":"event","name":"open_scene","params":{"scene":"intro","seconds":1.5,"count":3}}
//   {"type":"user_property","name":"is_first_open","value":"True"}
// Integers are written without a fraction and doubles always with one ("2.0"). A parameter or
// property value holding the install's device id is written as "[removed]".
// Main thread, except the readiness report.
class Analytics {
public:
    static constexpr std::string_view kAvailable = "available";

    // Starts the readiness check. report gets the status ("available" unless a test set
    // another) on a worker thread of the check, never on the caller's thread: post to the
    // MainThreadQueue from it before touching anything of the game.
    static void CheckReadiness(std::function<void(const std::string& status)> report);
    static void SetReadinessStatus(std::string status);  // tests

    // While collection is off, events and properties are dropped. On by default.
    static void SetCollectionEnabled(bool enabled);
    static bool CollectionEnabled();

    static void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {});
    static void SetUserProperty(std::string_view name, std::string_view value);

    // What was sent since the last reset.
    static std::vector<AnalyticsEvent> Events();
    static std::map<std::string, std::string> UserProperties();
    static std::filesystem::path EventsFile();

    // Waits for running checks, then forgets what was recorded (the file stays).
    static void Reset();
};

}  // namespace engine
