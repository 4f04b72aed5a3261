/*
 * Keeps one process-wide identity record, fills it from a JSON file and hands out a device id for
 * the install. Load reads into a fresh record and moves it into place only after every member was
 * accepted, so a failed load changes nothing. The record has no lock and Get returns a reference
 * to it, so Load and Set must not overlap with readers on other threads. The device id is
 * separate: it lives in Preferences behind its own mutex.
 */
#include "engine/io/AppInfo.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>

namespace engine {
namespace {

AppIdentity& Current() {
    static AppIdentity identity;
    return identity;
}

bool ReadRemote(const Json::Value& object, RemoteServers& remote, std::string& error) {
    // The chain stops at the first member that fails, so error describes that one.
    bool ok = Json::Read(object, "contentServer", remote.contentServer, error) &&
              Json::Read(object, "statisticsServer", remote.statisticsServer, error) &&
              Json::Read(object, "abTestServer", remote.abTestServer, error) &&
              Json::Read(object, "versionServer", remote.versionServer, error) &&
              Json::Read(object, "moreAppsServer", remote.moreAppsServer, error) &&
              Json::Read(object, "parentsContentServer", remote.parentsContentServer, error) &&
              Json::Read(object, "webSite", remote.webSite, error);
    if (!ok) return false;
    // A new field read above must be listed here too, or its value would also be copied into
    // settings.
    static constexpr std::string_view kFields[] = {"contentServer", "statisticsServer", "abTestServer", "versionServer",
                                                   "moreAppsServer", "parentsContentServer", "webSite"};
    for (const auto& [name, value] : object.items()) {
        // Numbers, objects and other non-text members are skipped without an error, as are names
        // with their own field. From {"webSite": "a", "x": "b", "n": 3} only "x" goes into
        // settings.
        if (!value.is_string() || std::find(std::begin(kFields), std::end(kFields), name) != std::end(kFields)) continue;
        remote.settings[name] = value.get<std::string>();
    }
    return true;
}

bool ReadIdentity(const Json::Value& root, AppIdentity& identity, std::string& error) {
    if (!root.is_object()) {
        error = std::string("expected object, got ") + Json::KindName(root);
        return false;
    }
    bool ok = Json::Read(root, "productName", identity.productName, error) &&
              Json::Read(root, "applicationIdentifier", identity.applicationIdentifier, error) &&
              Json::Read(root, "version", identity.version, error) &&
              Json::Read(root, "buildNumber", identity.buildNumber, error) &&
              Json::Read(root, "isEditor", identity.isEditor, error) &&
              Json::Read(root, "platform", identity.platform, error);
    if (!ok) return false;
    auto remote = root.find("remote");
    // A config without "remote" is valid; the server addresses then stay empty.
    if (remote == root.end()) return true;
    if (!ReadRemote(*remote, identity.remote, error)) {
        error = "remote: " + error;
        return false;
    }
    return true;
}

// Tests the length and the characters, not where the hyphens stand. A stored value that fails
// makes DeviceUniqueId replace it.
bool IsDeviceId(const std::string& id) {
    return id.size() == 36 && std::all_of(id.begin(), id.end(), [](char c) {
               return c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A version 4 UUID from the system's entropy source.
std::string NewDeviceId() {
    std::random_device device;
    unsigned char b[16];
    for (int i = 0; i < 16; i += 4) {
        // One draw supplies four bytes, lowest byte first, so four draws fill all sixteen.
        auto v = device();
        for (int j = 0; j < 4; ++j) b[i + j] = static_cast<unsigned char>(v >> (8 * j));
    }
    // These two lines set the UUID's version and variant bits and keep the other bits random: 0xAB
    // in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

}  // namespace

// An empty variable counts as unset. The path is not checked here; Load reports a file that does
// not exist.
std::filesystem::path AppInfo::DefaultPath() {
    // A replacement settings file for this run (another set of remote addresses, say).
    if (const char* file = std::getenv("SANDBOX_APP_CONFIG"); file && *file) return file;
    return std::filesystem::path(SANDBOX_ASSETS_DIR) / "config" / "app.json";
}

bool AppInfo::Load(const std::filesystem::path& path) {
    auto fail = [&](const std::string& why) {
        Log::Error("Application config '" + path.string() + "' not loaded: " + why);
        return false;
    };
    if (!Files::Exists(path)) return fail("no such file");
    auto text = Files::ReadText(path);
    if (!text) return fail("unreadable");
    auto parsed = Json::Parse(*text);
    if (!parsed) return fail(parsed.error);
    AppIdentity identity;
    std::string error;
    if (!ReadIdentity(*parsed.value, identity, error)) return fail(error);
    Current() = std::move(identity);
    return true;
}

const AppIdentity& AppInfo::Get() { return Current(); }

void AppInfo::Set(AppIdentity identity) { Current() = std::move(identity); }

std::string AppInfo::RemoteSetting(std::string_view name) {
    const auto& settings = Get().remote.settings;
    // The map's std::less<> comparator allows this lookup by string_view without building a
    // string.
    auto it = settings.find(name);
    return it == settings.end() ? std::string() : it->second;
}

std::string AppInfo::DeviceUniqueId() {
    static std::mutex mutex;
    // The lock spans reading, making and storing the id, so two threads making the first call
    // together get the same one.
    std::lock_guard lock(mutex);
    auto id = Preferences::GetString(kDeviceIdKey);
    if (IsDeviceId(id)) return id;
    id = NewDeviceId();
    Preferences::SetString(kDeviceIdKey, id);
    return id;
}

}  // namespace engine
