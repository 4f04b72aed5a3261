/*
 * Answers Java-style calls by name from an in-memory table, so that code written for the phone's
 * system can run on the desktop. Classes and objects enter the table through Add and get a
 * numbered handle. A call on a handle looks it up, records itself, fails if a test asked for that,
 * and then picks an answer by the owner's type and the member name; an unmatched name becomes a
 * SystemCallError. Objects returned as results are new handles too, so the caller has to release
 * them as well as the classes it opened.
 */
#include "toolkit/platform/SystemBridge.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceCalls.h"
#include "engine/device/Phone.h"
#include "engine/io/AppInfo.h"
#include "engine/locale/Culture.h"

namespace toolkit {

namespace {

constexpr std::string_view kLocale = "java.util.Locale";
constexpr std::string_view kLocaleList = "android.os.LocaleList";
constexpr std::string_view kVersion = "android.os.Build$VERSION";
constexpr std::string_view kVersionCodes = "android.os.Build$VERSION_CODES";
constexpr std::string_view kUri = "android.net.Uri";
constexpr std::string_view kIntent = "android.content.Intent";
constexpr std::string_view kActivity = "android.app.Activity";
constexpr std::string_view kPackageManager = "android.content.pm.PackageManager";
constexpr std::string_view kPackageInfo = "android.content.pm.PackageInfo";

struct SystemObject {
    std::string type;
    bool isClass = false;
    std::string text;  // a locale's tag, an intent's action, an address
};

// Ids start at 1 because 0 means no handle in SystemRef. Class, field and method names share the
// one failing set, and its std::less<> lets a string_view be looked up without building a string.
struct BridgeState {
    std::unordered_map<std::uint32_t, SystemObject> live;
    std::uint32_t next = 1;
    std::set<std::string, std::less<>> failing;
};

// Allocated once and never freed, so it is still there during static destruction; the reset hook
// replaces only its contents.
BridgeState& S() {
    static BridgeState* state = [] {
        auto* s = new BridgeState();
        engine::Engine::AddResetHook([s] { *s = BridgeState{}; });
        return s;
    }();
    return *state;
}

// Turns "java/util/Locale" into "java.util.Locale", the form in which class names are compared
// with the constants and the failing set.
std::string Normalized(std::string_view className) {
    std::string name(className);
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

SystemRef Add(SystemObject object) {
    auto& s = S();
    std::uint32_t id = s.next++;
    s.live.emplace(id, std::move(object));
    return SystemRef{id};
}

const SystemObject& Lookup(SystemRef handle) {
    auto& s = S();
    auto it = s.live.find(handle.id);
    if (it == s.live.end()) throw SystemCallError("NullPointerException: a released or empty handle");
    return it->second;
}

// A released handle reads "released" instead of throwing, so a call with a stale argument is still
// recorded before it is answered.
std::string Describe(const SystemValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return "null";
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    auto handle = std::get<SystemRef>(value);
    auto& s = S();
    auto it = s.live.find(handle.id);
    return it == s.live.end() ? std::string("released") : it->second.type;
}

void Record(std::string_view call, std::vector<std::string> head, const std::vector<SystemValue>& args) {
    for (const auto& a : args) head.push_back(Describe(a));
    engine::DeviceCalls::Record(call, std::move(head));
}

// Called after the recording, so a forced failure still shows up among the recorded calls.
void FailIfAsked(std::string_view name) {
    if (S().failing.count(name) > 0) throw SystemCallError("java.lang.RuntimeException: " + std::string(name));
}

const SystemValue& Arg(const std::vector<SystemValue>& args, std::size_t index) {
    if (index >= args.size()) throw SystemCallError("NoSuchMethodError: wrong number of arguments");
    return args[index];
}

// Activity, PackageManager and PackageInfo are left out: they exist here only as results of other
// calls, not as classes to open.
bool IsKnownClass(const std::string& name) {
    for (std::string_view known : {kLocale, kLocaleList, kVersion, kVersionCodes, kUri, kIntent, SystemBridge::kPlayerClass})
        if (name == known) return true;
    return false;
}

}  // namespace

SystemRef SystemBridge::NewClass(std::string_view className) {
    engine::DeviceCalls::Record("Bridge.Class", {std::string(className)});
    std::string name = Normalized(className);
    FailIfAsked(name);
    if (!IsKnownClass(name)) throw SystemCallError("ClassNotFoundException: " + name);
    return Add({name, true, {}});
}

SystemRef SystemBridge::NewObject(std::string_view className, std::vector<SystemValue> args) {
    Record("Bridge.New", {std::string(className)}, args);
    std::string name = Normalized(className);
    FailIfAsked(name);
    if (name != kIntent) throw SystemCallError("ClassNotFoundException: " + name);
    // The first argument becomes the intent's action; without one Arg throws, so an intent cannot
    // be made empty.
    return Add({name, false, AsString(Arg(args, 0))});
}

SystemValue SystemBridge::GetStatic(SystemRef type, std::string_view field) {
    const SystemObject owner = Lookup(type);
    engine::DeviceCalls::Record("Bridge.GetStatic", {owner.type, std::string(field)});
    FailIfAsked(field);
    if (owner.type == kVersion && field == "SDK_INT") return engine::Phone::ApiLevel();
    if (owner.type == kVersionCodes) {
        if (auto level = engine::Phone::VersionCode(field)) return *level;
    }
    // Each read adds a fresh Activity handle, so reading twice means releasing twice.
    if (owner.type == kPlayerClass && field == kCurrentActivity) return Add({std::string(kActivity), false, {}});
    throw SystemCallError("NoSuchFieldError: " + owner.type + "." + std::string(field));
}

SystemValue SystemBridge::CallStatic(SystemRef type, std::string_view method, std::vector<SystemValue> args) {
    const SystemObject owner = Lookup(type);
    Record("Bridge.CallStatic", {owner.type, std::string(method)}, args);
    FailIfAsked(method);
    if (method == "getDefault" && owner.type == kLocale)
        return Add({std::string(kLocale), false, engine::Phone::PreferredLanguageTag()});
    if (method == "getDefault" && owner.type == kLocaleList)
        return Add({std::string(kLocaleList), false, engine::Phone::PreferredLanguageTag()});
    // fromParts("package", "a.b", null) gives "package:a.b"; the third argument is recorded but
    // not used.
    if (method == "fromParts" && owner.type == kUri)
        return Add({std::string(kUri), false, AsString(Arg(args, 0)) + ":" + AsString(Arg(args, 1))});
    throw SystemCallError("NoSuchMethodError: " + owner.type + "." + std::string(method));
}

SystemValue SystemBridge::Call(SystemRef object, std::string_view method, std::vector<SystemValue> args) {
    const SystemObject self = Lookup(object);
    Record("Bridge.Call", {self.type, std::string(method)}, args);
    FailIfAsked(method);
    if (self.type == kLocaleList && method == "get") {
        // The list stands for a single language, so only index 0 exists.
        if (AsInt(Arg(args, 0)) != 0) throw SystemCallError("IndexOutOfBoundsException");
        return Add({std::string(kLocale), false, self.text});
    }
    if (self.type == kLocale) {
        engine::Culture culture = engine::Culture::FromTag(self.text);
        if (method == "toLanguageTag") return self.text;
        if (method == "getLanguage") return culture.language;
        if (method == "getCountry") return culture.region;
    }
    if (self.type == kActivity) {
        if (method == "getPackageManager") return Add({std::string(kPackageManager), false, {}});
        if (method == "getPackageName") return engine::AppInfo::ApplicationIdentifier();
        if (method == "startActivity") {
            // A null argument turns into handle 0 in AsObject, which Lookup rejects, so starting a
            // null intent is a SystemCallError.
            const SystemObject& intent = Lookup(AsObject(Arg(args, 0)));
            if (intent.text == "android.settings.APP_NOTIFICATION_SETTINGS") engine::Phone::OpenNotificationSettings();
            else engine::Log::Message("Opening the system page " + intent.text);
            return {};
        }
    }
    // A package that is not installed is reported by the exception, not by a null result, so
    // callers test for presence by catching it.
    if (self.type == kPackageManager && method == "getPackageInfo") {
        std::string package = AsString(Arg(args, 0));
        if (!engine::Phone::IsPackageInstalled(package)) throw SystemCallError("NameNotFoundException: " + package);
        return Add({std::string(kPackageInfo), false, package});
    }
    // Accepted without effect: the arguments appear only in the recorded call, and null comes back
    // instead of the intent, so these calls cannot be chained.
    if (self.type == kIntent && (method == "putExtra" || method == "addCategory" || method == "setFlags")) return {};
    throw SystemCallError("NoSuchMethodError: " + self.type + "." + std::string(method));
}

// Empty, unknown or already released handles are ignored and leave no record, so a second release
// changes nothing.
void SystemBridge::Release(SystemRef handle) {
    auto& s = S();
    auto it = s.live.find(handle.id);
    if (it == s.live.end()) return;
    engine::DeviceCalls::Record("Bridge.Release", {(it->second.isClass ? "class " : "") + it->second.type});
    s.live.erase(it);
}

int SystemBridge::AsInt(const SystemValue& value) {
    if (auto* i = std::get_if<int>(&value)) return *i;
    throw SystemCallError("ClassCastException: not an integer");
}

// Null reads as an empty string here and as an empty handle in AsObject, while AsInt throws on it.
std::string SystemBridge::AsString(const SystemValue& value) {
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (std::holds_alternative<std::monostate>(value)) return {};
    throw SystemCallError("ClassCastException: not a string");
}

SystemRef SystemBridge::AsObject(const SystemValue& value) {
    if (auto* handle = std::get_if<SystemRef>(&value)) return *handle;
    if (std::holds_alternative<std::monostate>(value)) return {};
    throw SystemCallError("ClassCastException: not an object");
}

// Name a class with dots, since NewClass and NewObject compare the normalized form. A name stays
// in force until Reset or the engine's reset.
void SystemBridge::FailOn(std::string_view member) { S().failing.emplace(member); }

int SystemBridge::LiveHandles() { return static_cast<int>(S().live.size()); }

// Ids start again at 1, so a handle kept from before could name a new object; drop all handles
// first.
void SystemBridge::Reset() { S() = BridgeState{}; }

}  // namespace toolkit
