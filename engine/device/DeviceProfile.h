#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Platform { Android, Amazon, Ios };
enum class Store { Google, Amazon, Apple, Other };
enum class Reachability { Auto, Online, Offline };  // Auto asks the desktop's network interfaces
enum class NetworkType { None, Carrier, Local };

// The phone this desktop build stands in for.
struct DeviceFacts {
    Platform platform = Platform::Android;
    bool isEditor = false;
    Store store = Store::Google;
    int apiLevel = 33;
    std::optional<std::string> languageTag;  // none: from the session's locale, else "en-US"
    std::optional<std::string> cultureName;  // none: from the session's locale; "" is the invariant culture
    std::optional<std::string> buildNumber;  // none: "appVersionCode" of the "android-runtime-config" text asset
    std::vector<std::string> installedPackages;
    Reachability reachability = Reachability::Auto;
    NetworkType networkType = NetworkType::Local;  // the connection reported while online
    int memoryMb = 0;                              // 0: from /proc/meminfo
    float screenDpi = 320;
    bool openLinksOnDesktop = false;  // lets DesktopOpener hand https and mailto links to the desktop
};

// The device profile: a JSON file (assets/config/device.json unless the app is given another
// one), or values set by tests. Main thread.
class DeviceProfile {
public:
    static std::filesystem::path DefaultPath();
    // Members missing from the file keep their defaults. On any error the profile stays as it
    // was, the error is logged, and the result is false.
    static bool Load(const std::filesystem::path& path = DefaultPath());
    // The default file is read on first use.
    static DeviceFacts Get();
    static void Set(DeviceFacts facts);
    // Back to the default file, read again on next use.
    static void Reset();

    // The profile's answers with their fallbacks worked out.
    static std::string LanguageTag();
    static std::string CultureName();
    static std::string BuildNumber();  // empty, with an error logged, when nothing gives one
    static int MemoryMb();             // 0 when /proc/meminfo cannot be read
    static bool IsReachable();
    static NetworkType Network();  // None while unreachable
    static bool IsPackageInstalled(std::string_view packageId);

    // "MemTotal:  16318480 kB" -> 15936; none without a readable MemTotal line.
    static std::optional<int> MemoryMbFromMemInfo(std::string_view text);
};

const char* ToString(Platform platform);  // "android", "amazon", "ios"
const char* ToString(Store store);        // "google", "amazon", "apple", "other"
const char* ToString(Reachability reachability);  // "auto", "online", "offline"
const char* ToString(NetworkType type);           // "none", "carrier", "local"

}  // namespace engine
