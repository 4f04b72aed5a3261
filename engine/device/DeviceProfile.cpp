/*
 * Answers questions about the device from one mutex-guarded DeviceFacts record, filled from a JSON
 * file or by Set. ReadFile builds a complete record or none, so a half-read file never reaches the
 * shared state. Get hands out copies and reads the default file when the record has not been
 * filled since the start or the last Reset. LanguageTag, BuildNumber, Network and the like ask Get
 * first, then fall back to the session's locale, a text asset, /proc/meminfo or the network
 * interfaces.
 */
#include "engine/device/DeviceProfile.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/SystemLocale.h"
#include "engine/io/TextAssets.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <array>
#include <charconv>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    bool loaded = false;
    DeviceFacts facts;
};

// A function-local static is built on the first call, so the state exists even when another file's
// static initialiser is the first to need it.
State& S() {
    static State state;
    return state;
}

// Reads an enum member by its exact, case-sensitive name: "ios" gives Platform::Ios, while "iOS"
// fails with "'platform': unknown value 'iOS'". On failure field is left alone.
template <class E, size_t N>
bool ReadEnum(const Json::Value& root, std::string_view key, const std::array<std::pair<const char*, E>, N>& names,
              E& field, std::string& error) {
    std::string text;
    if (!Json::Read(root, key, text, error)) return false;
    // An absent key keeps the default in field; without this check the still empty text would be
    // looked up and refused as unknown.
    if (!root.contains(key)) return true;
    for (const auto& [name, value] : names) {
        if (text == name) {
            field = value;
            return true;
        }
    }
    error = "'";
    error.append(key).append("': unknown value '").append(text).append("'");
    return false;
}

constexpr std::array kPlatforms{std::pair{"android", Platform::Android}, std::pair{"amazon", Platform::Amazon},
                                std::pair{"ios", Platform::Ios}};
constexpr std::array kStores{std::pair{"google", Store::Google}, std::pair{"amazon", Store::Amazon},
                             std::pair{"apple", Store::Apple}, std::pair{"other", Store::Other}};
constexpr std::array kReachability{std::pair{"auto", Reachability::Auto}, std::pair{"online", Reachability::Online},
                                   std::pair{"offline", Reachability::Offline}};
constexpr std::array kNetworks{std::pair{"none", NetworkType::None}, std::pair{"carrier", NetworkType::Carrier},
                               std::pair{"local", NetworkType::Local}};

// A member that may be absent or null (both: use the fallback) or text.
bool ReadOptionalText(const Json::Value& root, std::string_view key, std::optional<std::string>& field,
                      std::string& error) {
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) return true;
    auto text = Json::TryFrom<std::string>(*it);
    if (!text) {
        error = "'";
        error.append(key).append("': ").append(text.error);
        return false;
    }
    field = std::move(*text.value);
    return true;
}

// The && chain stops at the first member that fails, so error describes that one and facts may be
// partly filled; ReadFile then drops the whole record.
bool ReadFacts(const Json::Value& root, DeviceFacts& facts, std::string& error) {
    if (!root.is_object()) {
        error = std::string("expected object, got ") + Json::KindName(root);
        return false;
    }
    return ReadEnum(root, "platform", kPlatforms, facts.platform, error) &&
           Json::Read(root, "isEditor", facts.isEditor, error) &&
           ReadEnum(root, "store", kStores, facts.store, error) &&
           Json::Read(root, "apiLevel", facts.apiLevel, error) &&
           ReadOptionalText(root, "languageTag", facts.languageTag, error) &&
           ReadOptionalText(root, "cultureName", facts.cultureName, error) &&
           ReadOptionalText(root, "buildNumber", facts.buildNumber, error) &&
           Json::Read(root, "installedPackages", facts.installedPackages, error) &&
           ReadEnum(root, "reachability", kReachability, facts.reachability, error) &&
           ReadEnum(root, "networkType", kNetworks, facts.networkType, error) &&
           Json::Read(root, "memoryMb", facts.memoryMb, error) &&
           Json::Read(root, "screenDpi", facts.screenDpi, error) &&
           Json::Read(root, "openLinksOnDesktop", facts.openLinksOnDesktop, error);
}

std::optional<DeviceFacts> ReadFile(const std::filesystem::path& path) {
    auto fail = [&](std::string_view why) -> std::optional<DeviceFacts> {
        std::string line = "Device profile '";
        line.append(path.string()).append("' not loaded: ").append(why);
        Log::Error(line);
        return std::nullopt;
    };
    if (!Files::Exists(path)) return fail("no such file");
    auto text = Files::ReadText(path);
    if (!text) return fail("unreadable");
    auto parsed = Json::Parse(*text);
    if (!parsed) return fail(parsed.error);
    // Starts from the built-in defaults, not from the profile in use, so members absent from this
    // file do not inherit values of an earlier Load.
    DeviceFacts facts;
    std::string error;
    if (!ReadFacts(*parsed.value, facts, error)) return fail(error);
    return facts;
}

// Whether any interface other than loopback is up with an address.
bool HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a != nullptr && !found; a = a->ifa_next) {
        if (a->ifa_addr == nullptr) continue;
        int family = a->ifa_addr->sa_family;
        bool up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
        found = up && (family == AF_INET || family == AF_INET6);
    }
    ::freeifaddrs(list);
    return found;
}

// The comma expression registers the hook while this file's statics are initialised; the bool
// exists only to carry it.
const bool kResetRegistered = (Engine::AddResetHook([] { DeviceProfile::Reset(); }), true);

}  // namespace

std::filesystem::path DeviceProfile::DefaultPath() { return TextAssets::Root() / "config" / "device.json"; }

// The file is read before Set takes the lock, so a failed load does not touch the loaded flag
// either: if the default file is still untried, the next Get tries it.
bool DeviceProfile::Load(const std::filesystem::path& path) {
    auto facts = ReadFile(path);
    if (!facts) return false;
    Set(std::move(*facts));
    return true;
}

DeviceFacts DeviceProfile::Get() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The lock is held during the read, so simultaneous first callers read the file once. ReadFile
    // must therefore not call Get or Set: the mutex is not recursive.
    if (!s.loaded) {
        s.loaded = true;  // a broken default file is logged once and the defaults stand
        if (auto facts = ReadFile(DefaultPath())) s.facts = std::move(*facts);
    }
    return s.facts;
}

void DeviceProfile::Set(DeviceFacts facts) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.facts = std::move(facts);
    // Keeps a later Get from replacing these values with the default file.
    s.loaded = true;
}

void DeviceProfile::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.facts = DeviceFacts{};
    s.loaded = false;
}

// A tag given by the profile is returned as it stands, even when empty; "en-US" only replaces an
// empty session tag.
std::string DeviceProfile::LanguageTag() {
    if (auto tag = Get().languageTag) return *tag;
    auto tag = SystemLocale::Tag();
    return tag.empty() ? std::string("en-US") : tag;
}

std::string DeviceProfile::CultureName() {
    if (auto name = Get().cultureName) return *name;
    return SystemLocale::Tag();
}

std::string DeviceProfile::BuildNumber() {
    if (auto number = Get().buildNumber) return *number;
    auto text = TextAssets::Load("android-runtime-config");
    if (!text) {
        Log::Error("No build number: the text asset 'android-runtime-config' is missing");
        return {};
    }
    auto parsed = Json::Parse(*text);
    if (!parsed) {
        Log::Error("No build number: 'android-runtime-config' is not JSON: " + parsed.error);
        return {};
    }
    const Json::Value* code = Json::Find(*parsed.value, "appVersionCode");
    if (code && code->is_string()) return code->get<std::string>();
    // The code may also be a JSON integer: 1204 becomes "1204". A fraction, a boolean or an absent
    // member falls through to the error.
    if (code && code->is_number_integer()) return std::to_string(code->get<std::int64_t>());
    Log::Error("No build number: 'android-runtime-config' has no text 'appVersionCode'");
    return {};
}

// Walks the text line by line and settles on the first MemTotal line: if its number or unit is bad
// the result is none, with no search of later lines. 2048 kB gives 2, and 1000 kB gives 0 because
// the division truncates.
std::optional<int> DeviceProfile::MemoryMbFromMemInfo(std::string_view text) {
    constexpr std::string_view kKey = "MemTotal:";
    size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        // The last line may lack a newline; the substring then runs to the end and at moves to
        // text.size(), which ends the loop.
        auto line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        auto digits = line.find_first_not_of(' ');
        if (digits == std::string_view::npos) return std::nullopt;
        line.remove_prefix(digits);
        std::int64_t kilobytes = 0;
        auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        if (ec != std::errc() || kilobytes < 0) return std::nullopt;
        std::string_view unit(rest, static_cast<size_t>(line.data() + line.size() - rest));
        if (unit.find("kB") == std::string_view::npos) return std::nullopt;
        // The cap keeps the narrowing to int in range for very large totals.
        return static_cast<int>(std::min<std::int64_t>(kilobytes / 1024, 1 << 30));
    }
    return std::nullopt;
}

int DeviceProfile::MemoryMb() {
    if (int mb = Get().memoryMb; mb > 0) return mb;
    // Read once per process, and a failure is remembered as 0, so the warning appears at most
    // once. Reset does not clear this value, but a positive memoryMb in the profile is checked
    // first on each call.
    static const int fromSystem = [] {
        auto text = Files::ReadText("/proc/meminfo");
        auto mb = text ? MemoryMbFromMemInfo(*text) : std::nullopt;
        if (!mb) Log::Warning("System memory unknown: /proc/meminfo has no MemTotal");
        return mb.value_or(0);
    }();
    return fromSystem;
}

bool DeviceProfile::IsReachable() { return Network() != NetworkType::None; }

NetworkType DeviceProfile::Network() {
    auto facts = Get();
    switch (facts.reachability) {
        case Reachability::Offline: return NetworkType::None;
        // Forced online must not report None, or IsReachable would contradict the setting, so a
        // profile with networkType "none" reports Local.
        case Reachability::Online: return facts.networkType == NetworkType::None ? NetworkType::Local : facts.networkType;
        case Reachability::Auto: break;
    }
    return HasNetworkInterface() ? NetworkType::Local : NetworkType::None;
}

bool DeviceProfile::IsPackageInstalled(std::string_view packageId) {
    if (packageId.empty()) return false;
    // The range refers to a member of the copy Get returns, which keeps that whole copy alive
    // until the loop ends.
    for (const auto& id : Get().installedPackages)
        if (id == packageId) return true;
    return false;
}

// Searches by value the same table ReadEnum searches by name, so the spellings agree; the text
// after the loop covers a value outside the enum.
const char* ToString(Platform platform) {
    for (const auto& [name, value] : kPlatforms)
        if (value == platform) return name;
    return "unknown";
}

const char* ToString(Store store) {
    for (const auto& [name, value] : kStores)
        if (value == store) return name;
    return "other";
}

const char* ToString(Reachability reachability) {
    for (const auto& [name, value] : kReachability)
        if (value == reachability) return name;
    return "auto";
}

const char* ToString(NetworkType type) {
    for (const auto& [name, value] : kNetworks)
        if (value == type) return name;
    return "none";
}

}  // namespace engine
