#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Addresses of the services the game talks to; empty means the service is not used.
struct RemoteServers {
    std::string contentServer;
    std::string statisticsServer;
    std::string abTestServer;
    std::string versionServer;
    std::string moreAppsServer;
    std::string parentsContentServer;
    std::string webSite;
    // Every other text member of "remote", by name: settings that a single feature reads.
    std::map<std::string, std::string, std::less<>> settings;
};

struct AppIdentity {
    std::string productName;
    std::string applicationIdentifier;
    std::string version;
    int buildNumber = 0;
    bool isEditor = false;
    std::string platform;
    RemoteServers remote;
};

// Who the application is, read once at start-up from assets/config/app.json.
// Main thread; the values are not expected to change after start-up.
class AppInfo {
public:
    // SANDBOX_APP_CONFIG when set, else assets/config/app.json.
    static std::filesystem::path DefaultPath();
    // Members missing from the file keep their defaults. On any error the values stay as they
    // were, the error is logged, and the result is false.
    static bool Load(const std::filesystem::path& path = DefaultPath());
    static const AppIdentity& Get();
    static void Set(AppIdentity identity);  // tests and tools

    static const std::string& ProductName() { return Get().productName; }
    static const std::string& ApplicationIdentifier() { return Get().applicationIdentifier; }
    static const std::string& Version() { return Get().version; }
    static int BuildNumber() { return Get().buildNumber; }
    static bool IsEditor() { return Get().isEditor; }
    static const std::string& Platform() { return Get().platform; }
    static const RemoteServers& Remote() { return Get().remote; }
    // A text member of "remote" that has no field of its own; empty when absent.
    static std::string RemoteSetting(std::string_view name);

    // Random, made on first use and kept in Preferences, so it lasts as long as the install.
    // It identifies a child's device: never log it.
    static std::string DeviceUniqueId();
    static constexpr const char* kDeviceIdKey = "engine.device-id";
};

}  // namespace engine
