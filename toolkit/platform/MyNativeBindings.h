#pragma once
#include <string>

namespace toolkit {

// What the Android system says, through the platform's bridge. The language, API-level and
// version-code operations pass failures of the system calls on to their callers
// (SystemCallError) after releasing their handles; the others answer or log.
class MyNativeBindings {
public:
    // The first entry of the user's language list (API 24+), else the default locale's tag
    // (API 21+), else language + "-" + country. Off Android: the system language's tag.
    static std::string GetPrefferedLanguage();
    // "appVersionCode" of the text resource "android-runtime-config"; empty when absent.
    static std::string GetBuildNumber();
    static int GetAndroidApiLevel();
    // The same field, with the class name spelled with dots.
    static int getSDKInt();
    // The API level an Android version code names ("O" -> 26).
    static int GetVersionCode(const std::string& code);
    // Whether a package with that id is installed; a failing package lookup is false.
    static bool CanOpenApplication(const std::string& bundle);
    // This app's notification settings page (its details page before API 26); failures are
    // logged, never thrown.
    static void OpenNotificationIntent();
    static void openSettingIntent();
    // The two-letter code of the device's region.
    static std::string GetLocationCode();

private:
    static std::string GetBuildCode();
};

}  // namespace toolkit
