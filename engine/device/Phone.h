#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the phone's system answers, played by the device profile. Every call is recorded in
// DeviceCalls under its name ("Phone.IsPackageInstalled", ...) with its arguments. Failures
// come back as none or false; nothing here throws. Main thread.
class Phone {
public:
    static std::string PreferredLanguageTag();  // "en-US"
    static int ApiLevel();
    // The API level an Android version code names ("O" -> 26); none for a name it does not know.
    static std::optional<int> VersionCode(std::string_view name);
    static std::string BuildNumber();  // empty, and an error logged, when unknown
    static bool IsPackageInstalled(std::string_view packageId);
    // Starts an installed app; false when it is not installed.
    static bool LaunchPackage(std::string_view packageId);
    static void OpenNotificationSettings();
    // The two-letter region of the installed culture ("RU"); empty when it names none.
    static std::string RegionCode();
};

}  // namespace engine
