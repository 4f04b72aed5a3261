/*
 * Asks Android for language, version and installed packages, and opens its settings screens, by
 * calling Java classes by name through SystemBridge. Calls usually go from the player class to the
 * current activity and on to the object needed. Build number and region come from the engine
 * instead, as does the language outside Android. The two settings openers log exceptions rather
 * than pass them on.
 */
#include "toolkit/platform/MyNativeBindings.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/device/DeviceProfile.h"
#include "engine/device/Phone.h"
#include "toolkit/platform/SystemBridge.h"

namespace toolkit {

namespace {

using Bridge = SystemBridge;

// Equals 0x10000000, Android's FLAG_ACTIVITY_NEW_TASK, which opens the screen in a task of its
// own.
constexpr int kFlagActivityNewTask = 268435456;

// Outside the editor every platform but iOS counts as Android. The store is not asked, so an
// Amazon build takes the Android path too.
bool RunsOnAndroid() {
    auto facts = engine::DeviceProfile::Get();
    return !facts.isEditor && facts.platform != engine::Platform::Ios;
}

SystemRef CurrentActivity(SystemRef playerClass) {
    return Bridge::AsObject(Bridge::GetStatic(playerClass, Bridge::kCurrentActivity));
}

// The application details page, as the lower API levels open it.
void OpenDetailsSettings() {
    SystemRef playerClass = Bridge::NewClass(Bridge::kPlayerClass);
    // Each SystemRelease is declared right after its reference, so they are destroyed in reverse
    // order on leaving the scope, also when a later call throws.
    SystemRelease releaseClass(playerClass);
    SystemRef activity = CurrentActivity(playerClass);
    SystemRelease releaseActivity(activity);
    std::string packageName = Bridge::AsString(Bridge::Call(activity, "getPackageName"));
    SystemRef uriClass = Bridge::NewClass("android.net.Uri");
    SystemRelease releaseUriClass(uriClass);
    // Builds an address such as "package:com.example.game", which tells the details screen which
    // app to show. The last argument is the fragment, left empty here.
    SystemRef uri = Bridge::AsObject(
        Bridge::CallStatic(uriClass, "fromParts", {std::string("package"), packageName, std::monostate{}}));
    SystemRelease releaseUri(uri);
    SystemRef intent =
        Bridge::NewObject("android.content.Intent", {std::string("android.settings.APPLICATION_DETAILS_SETTINGS"), uri});
    SystemRelease releaseIntent(intent);
    Bridge::Call(intent, "addCategory", {std::string("android.intent.category.DEFAULT")});
    Bridge::Call(intent, "setFlags", {kFlagActivityNewTask});
    Bridge::Call(activity, "startActivity", {intent});
}

}  // namespace

std::string MyNativeBindings::GetPrefferedLanguage() {
    // Returns before any Java class is touched, since there is none to call in the editor or on
    // iOS.
    if (!RunsOnAndroid()) return engine::DeviceProfile::LanguageTag();
    SystemRef localeClass = Bridge::NewClass("java/util/Locale");
    SystemRelease releaseLocaleClass(localeClass);
    SystemRef localeListClass = Bridge::NewClass("android/os/LocaleList");
    SystemRelease releaseLocaleListClass(localeListClass);

    int apiLevel = GetAndroidApiLevel();
    SystemRef locale;
    // From API 24 the user can rank several languages; entry 0 is the first choice. Below that
    // there is a single default locale.
    if (apiLevel >= 24) {
        SystemRef list = Bridge::AsObject(Bridge::CallStatic(localeListClass, "getDefault"));
        SystemRelease releaseList(list);
        locale = Bridge::AsObject(Bridge::Call(list, "get", {0}));
    } else {
        locale = Bridge::AsObject(Bridge::CallStatic(localeClass, "getDefault"));
    }
    // toLanguageTag exists from API 21. Below it the tag is joined by hand: "pt" and "BR" give
    // "pt-BR".
    if (apiLevel >= 21) return Bridge::AsString(Bridge::Call(locale, "toLanguageTag"));
    std::string language = Bridge::AsString(Bridge::Call(locale, "getLanguage"));
    return language + "-" + Bridge::AsString(Bridge::Call(locale, "getCountry"));
}

std::string MyNativeBindings::GetBuildNumber() { return GetBuildCode(); }

std::string MyNativeBindings::GetBuildCode() { return engine::DeviceProfile::BuildNumber(); }

int MyNativeBindings::GetAndroidApiLevel() {
    // The "$" is Java's separator for a nested class: VERSION is declared inside Build.
    SystemRef version = Bridge::NewClass("android/os/Build$VERSION");
    SystemRelease release(version);
    return Bridge::AsInt(Bridge::GetStatic(version, "SDK_INT"));
}

int MyNativeBindings::getSDKInt() {
    SystemRef version = Bridge::NewClass("android.os.Build$VERSION");
    SystemRelease release(version);
    return Bridge::AsInt(Bridge::GetStatic(version, "SDK_INT"));
}

int MyNativeBindings::GetVersionCode(const std::string& code) {
    SystemRef codes = Bridge::NewClass("android.os.Build$VERSION_CODES");
    SystemRelease release(codes);
    // The code is the constant's field name, not a number: "O" gives 26.
    return Bridge::AsInt(Bridge::GetStatic(codes, code));
}

bool MyNativeBindings::CanOpenApplication(const std::string& bundle) {
    SystemRef playerClass = Bridge::NewClass(Bridge::kPlayerClass);
    SystemRef activity = CurrentActivity(playerClass);
    SystemRelease releaseActivity(activity);
    SystemRef packageManager = Bridge::AsObject(Bridge::Call(activity, "getPackageManager"));
    // getPackageInfo throws for a package it can't find, and that error is the "no" answer. Only
    // this call is inside the try, so a failure to reach the activity or package manager goes to
    // the caller. The 0 asks for no extra package details.
    try {
        Bridge::Call(packageManager, "getPackageInfo", {bundle, 0});
        return true;
    } catch (const SystemCallError&) {
        return false;
    }
}

void MyNativeBindings::OpenNotificationIntent() {
    try {
        // The per-app notification screen exists from API 26; older systems get the app's details
        // page instead.
        if (getSDKInt() < 26) {
            OpenDetailsSettings();
            return;
        }
        SystemRef playerClass = Bridge::NewClass(Bridge::kPlayerClass);
        SystemRelease releaseClass(playerClass);
        SystemRef activity = CurrentActivity(playerClass);
        SystemRelease releaseActivity(activity);
        SystemRef intent =
            Bridge::NewObject("android.content.Intent", {std::string("android.settings.APP_NOTIFICATION_SETTINGS")});
        SystemRelease releaseIntent(intent);
        std::string packageName = Bridge::AsString(Bridge::Call(CurrentActivity(playerClass), "getPackageName"));
        // The screen learns from this extra which app's settings to show, so it must be set before
        // startActivity.
        Bridge::Call(intent, "putExtra", {std::string("android.provider.extra.APP_PACKAGE"), packageName});
        Bridge::Call(activity, "startActivity", {intent});
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
    }
}

void MyNativeBindings::openSettingIntent() {
    try {
        // Opens at any API level the page that OpenNotificationIntent falls back to below 26.
        OpenDetailsSettings();
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
    }
}

std::string MyNativeBindings::GetLocationCode() { return engine::Phone::RegionCode(); }

}  // namespace toolkit
