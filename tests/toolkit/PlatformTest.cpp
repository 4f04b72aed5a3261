/*
 * Checks the platform layer against a simulated device: language, API level, installed apps,
 * settings pages, store, network, screen shape and build number. Tests set the device facts, call
 * the toolkit, and compare results, and for system calls also the recorded bridge log. That log
 * fixes the order of calls and the release of handles, on failing paths too. Device facts,
 * application identity and the call log are global state, so the fixture resets the engine before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceCalls.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/render/Screen.h"
#include "toolkit/platform/DeviceInfo.h"
#include "toolkit/platform/InternetManager.h"
#include "toolkit/platform/MyNativeBindings.h"
#include "toolkit/platform/SystemBridge.h"
#include "toolkit/platform/Utils.h"

using namespace toolkit;
using engine::DeviceCall;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        engine::Engine::Reset();
        previousApp_ = engine::AppInfo::Get();
        // Works on a copy, so only the identifier differs from the identity that was in force; the
        // settings page tests expect this identifier in their calls.
        engine::AppIdentity app = previousApp_;
        app.applicationIdentifier = "com.sandboxhouse.play";
        engine::AppInfo::Set(app);
    }
    // The identity is global, so the saved one is put back for whichever test runs next in the
    // process.
    ~PlatformTest() override {
        engine::AppInfo::Set(previousApp_);
        engine::Engine::Reset();
    }

    // Describes the phone and then empties the call log, so a later BridgeCalls holds only what
    // happened since. One package counts as installed, which gives the app check both a hit and a
    // miss.
    static void Device(int apiLevel, std::string languageTag = "de-DE") {
        engine::DeviceFacts facts;
        facts.apiLevel = apiLevel;
        facts.languageTag = std::move(languageTag);
        facts.installedPackages = {"com.maker.other"};
        engine::DeviceProfile::Set(facts);
        engine::DeviceCalls::Clear();
    }

    // The bridge's calls alone, each as its name and arguments joined by spaces.
    static std::vector<std::string> BridgeCalls() {
        std::vector<std::string> out;
        for (const DeviceCall& c : engine::DeviceCalls::Log()) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. The prefix has seven characters, so "Bridge.Call" with the arguments
            // "java.util.Locale" and "getCountry" becomes "Call java.util.Locale getCountry".
            if (c.name.rfind("Bridge.", 0) != 0) continue;
            std::string line = c.name.substr(7);
            for (const auto& a : c.args) line += " " + a;
            out.push_back(line);
        }
        return out;
    }

private:
    engine::AppIdentity previousApp_;
};

// Levels 23 and 24 sit on either side of the switch to the locale list, so both must stay in the
// table. Level 19 stands for the oldest branch, which builds the tag from language and country.
TEST_F(PlatformTest, PreferredLanguageTakesTheBranchOfTheApiLevel) {
    struct Case { int api; const char* tag; const char* result; std::vector<std::string> calls; };
    // Calls shared by the branches: both locale classes are opened, then the API level is read and
    // its class released before any branch is taken. Classes are opened here with slashes but
    // released under dotted names, and the comparison is exact.
    const std::vector<std::string> head{"Class java/util/Locale", "Class android/os/LocaleList",
                                        "Class android/os/Build$VERSION", "GetStatic android.os.Build$VERSION SDK_INT",
                                        "Release class android.os.Build$VERSION"};
    // From level 24 the first entry of the default list is used, and the list is released before
    // the locale is turned into a tag.
    const std::vector<std::string> list{"CallStatic android.os.LocaleList getDefault", "Call android.os.LocaleList get 0",
                                        "Release android.os.LocaleList"};
    // The classes are released in the reverse of the order in which they were opened.
    const std::vector<std::string> tail{"Release class android.os.LocaleList", "Release class java.util.Locale"};
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    for (const Case& c : {
             // The last row has a tag without a country: language "de", the hyphen and an empty
             // country give "de-". Its call list is left empty because it takes the same path as
             // the "pt-BR" row.
             Case{33, "de-DE", "de-DE", join({head, list, {"Call java.util.Locale toLanguageTag"}, tail})},
             Case{24, "de-DE", "de-DE", join({head, list, {"Call java.util.Locale toLanguageTag"}, tail})},
             Case{23, "de-DE", "de-DE",
                  join({head, {"CallStatic java.util.Locale getDefault", "Call java.util.Locale toLanguageTag"}, tail})},
             Case{19, "pt-BR", "pt-BR",
                  join({head,
                        {"CallStatic java.util.Locale getDefault", "Call java.util.Locale getLanguage",
                         "Call java.util.Locale getCountry"},
                        tail})},
             Case{19, "de", "de-", {}},
         }) {
        Device(c.api, c.tag);
        EXPECT_EQ(MyNativeBindings::GetPrefferedLanguage(), c.result) << c.api << " " << c.tag;
        // An empty list means that only the result is checked, not that no calls are expected.
        if (!c.calls.empty()) {
            EXPECT_EQ(BridgeCalls(), c.calls) << c.api;
        }
    }
}

TEST_F(PlatformTest, LanguageApiLevelAndVersionCodePassFailuresOnAfterReleasing) {
    Device(33);
    EXPECT_EQ(MyNativeBindings::GetVersionCode("O"), 26);
    EXPECT_EQ(MyNativeBindings::GetAndroidApiLevel(), 33);
    EXPECT_EQ(MyNativeBindings::getSDKInt(), 33);
    EXPECT_THROW(MyNativeBindings::GetVersionCode("NO_SUCH_CODE"), SystemCallError);
    // The lookup of an unknown code throws, yet the class release is still the last call recorded.
    EXPECT_EQ(BridgeCalls().back(), "Release class android.os.Build$VERSION_CODES");

    // The failure stays armed for the three throwing calls below, since each of them reads
    // SDK_INT.
    SystemBridge::FailOn("SDK_INT");
    EXPECT_THROW(MyNativeBindings::GetAndroidApiLevel(), SystemCallError);
    EXPECT_THROW(MyNativeBindings::getSDKInt(), SystemCallError);
    // Drops the calls of the two level readers, so the log below belongs to the language lookup
    // alone.
    engine::DeviceCalls::Clear();
    EXPECT_THROW(MyNativeBindings::GetPrefferedLanguage(), SystemCallError);
    auto calls = BridgeCalls();
    // Stops the test before size() - 2 could wrap around on a short log.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "Release class android.os.LocaleList");
    EXPECT_EQ(calls.back(), "Release class java.util.Locale");
    // Counts over the whole test: none of the throwing calls may leave a bridge handle behind.
    EXPECT_EQ(SystemBridge::LiveHandles(), 0);
}

TEST_F(PlatformTest, InstalledAppCheckReleasesTheActivityAndTurnsAMissingPackageIntoFalse) {
    Device(33);
    engine::LogCapture log;
    EXPECT_TRUE(MyNativeBindings::CanOpenApplication("com.maker.other"));
    EXPECT_FALSE(MyNativeBindings::CanOpenApplication("com.maker.absent"));
    // A missing package is an ordinary answer, so it must leave no trace in the log.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(BridgeCalls().back(), "Release android.app.Activity");

    // A failure other than a missing package is not turned into false; it reaches the caller, and
    // the activity is released on the way out.
    SystemBridge::FailOn("getPackageManager");
    EXPECT_THROW(MyNativeBindings::CanOpenApplication("com.maker.other"), SystemCallError);
    EXPECT_EQ(BridgeCalls().back(), "Release android.app.Activity");
}

// Level 26 opens the notification page and passes the package as an extra. Level 25 opens the
// application's details page and passes the package inside a URI. The two levels are neighbours,
// so they pin the switch exactly.
TEST_F(PlatformTest, NotificationSettingsPageByApiLevel) {
    const std::string pkg = "com.sandboxhouse.play";
    Device(26);
    MyNativeBindings::OpenNotificationIntent();
    EXPECT_EQ(BridgeCalls(), (std::vector<std::string>{
                                 "Class android.os.Build$VERSION", "GetStatic android.os.Build$VERSION SDK_INT",
                                 "Release class android.os.Build$VERSION", "Class " + std::string(SystemBridge::kPlayerClass),
                                 "GetStatic sandbox.engine.PlayerActivity currentActivity",
                                 "New android.content.Intent android.settings.APP_NOTIFICATION_SETTINGS",
                                 "GetStatic sandbox.engine.PlayerActivity currentActivity",
                                 "Call android.app.Activity getPackageName",
                                 "Call android.content.Intent putExtra android.provider.extra.APP_PACKAGE " + pkg,
                                 "Call android.app.Activity startActivity android.content.Intent",
                                 "Release android.content.Intent", "Release android.app.Activity",
                                 "Release class sandbox.engine.PlayerActivity"}));
    // Beyond the bridge calls, the simulated phone must have opened the page once.
    EXPECT_EQ(engine::DeviceCalls::Count("Phone.OpenNotificationSettings"), 1);

    Device(25);
    MyNativeBindings::OpenNotificationIntent();
    auto calls = BridgeCalls();
    // Skips the three calls that read the API level and the two that fetch the player class and
    // its activity, which the first half has already spelled out. The log must hold at least five
    // entries for this range to be valid.
    const std::vector<std::string> tail(calls.begin() + 5, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "Call android.app.Activity getPackageName", "Class android.net.Uri",
                        "CallStatic android.net.Uri fromParts package " + pkg + " null",
                        "New android.content.Intent android.settings.APPLICATION_DETAILS_SETTINGS android.net.Uri",
                        "Call android.content.Intent addCategory android.intent.category.DEFAULT",
                        "Call android.content.Intent setFlags 268435456",
                        "Call android.app.Activity startActivity android.content.Intent",
                        "Release android.content.Intent", "Release android.net.Uri", "Release class android.net.Uri",
                        "Release android.app.Activity", "Release class sandbox.engine.PlayerActivity"}));
}

// Unlike the lookups above, opening a settings page swallows a system failure and logs it as an
// exception; two calls give two entries.
TEST_F(PlatformTest, NotificationSettingsFailuresAreLoggedNotThrown) {
    Device(33);
    SystemBridge::FailOn("startActivity");
    engine::LogCapture log;
    EXPECT_NO_THROW(MyNativeBindings::OpenNotificationIntent());
    EXPECT_NO_THROW(MyNativeBindings::openSettingIntent());
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 2);
    EXPECT_EQ(SystemBridge::LiveHandles(), 1);  // the activity read a second time is never released
}

TEST_F(PlatformTest, PlatformAndStoreOfTheBuild) {
    struct Case { engine::Platform platform; engine::Store store; bool editor; AppPlatform result; const char* text; };
    // On Android the store decides between the plain and the Amazon result. In the editor an iOS
    // build reports Android, so the last row differs from the third only in that flag.
    for (Case c : {Case{engine::Platform::Android, engine::Store::Google, false, AppPlatform::Android, "android"},
                   Case{engine::Platform::Android, engine::Store::Amazon, false, AppPlatform::Amazon, "amazon"},
                   Case{engine::Platform::Ios, engine::Store::Apple, false, AppPlatform::IOS, "ios"},
                   Case{engine::Platform::Ios, engine::Store::Apple, true, AppPlatform::Android, "android"}}) {
        engine::DeviceFacts facts;
        facts.platform = c.platform;
        facts.store = c.store;
        facts.isEditor = c.editor;
        engine::DeviceProfile::Set(facts);
        EXPECT_EQ(Utils::GetPlatform(), c.result) << c.text;
        EXPECT_EQ(Utils::GetPlatformString(), c.text);
    }
}

TEST_F(PlatformTest, ReachabilityAndNetworkType) {
    using Types = InternetManager::NetworkTypes;
    struct Case { engine::Reachability reach; engine::NetworkType network; bool online; Types type; };
    // The offline row still has a local network, which shows that reachability is decided first:
    // the type is None and not WiFi.
    for (Case c : {Case{engine::Reachability::Offline, engine::NetworkType::Local, false, Types::None},
                   Case{engine::Reachability::Online, engine::NetworkType::Carrier, true, Types::Mobile},
                   Case{engine::Reachability::Online, engine::NetworkType::Local, true, Types::WiFi}}) {
        engine::DeviceFacts facts;
        facts.reachability = c.reach;
        facts.networkType = c.network;
        engine::DeviceProfile::Set(facts);
        EXPECT_EQ(InternetManager::IsInternetWorking(), c.online);
        EXPECT_EQ(InternetManager::NetworkType(), c.type);
    }
}

TEST_F(PlatformTest, ScreenShapes) {
    struct Case { int w, h; bool ipad, landscape, over2; };
    // The tablet test goes by long side over short side, whichever way the screen is held.
    // 1920x1200 is 1.6 and counts as a tablet, 1610x1000 is 1.61 and does not. The other limit is
    // strict: 2000x1000 is exactly 2 and fails, 2340x1080 is about 2.17 and passes.
    for (Case c : {Case{2048, 1536, true, true, false}, Case{1536, 2048, true, false, false},
                   Case{1920, 1200, true, true, false}, Case{1920, 1080, false, true, false},
                   Case{1610, 1000, false, true, false}, Case{1000, 1610, false, false, false},
                   Case{2000, 1000, false, true, false}, Case{2340, 1080, false, true, true}}) {
        engine::Screen::SetSize(c.w, c.h);
        EXPECT_EQ(DeviceInfo::IsIpad(), c.ipad) << c.w << "x" << c.h;
        EXPECT_EQ(DeviceInfo::IsDeviceLandscape(), c.landscape) << c.w << "x" << c.h;
        EXPECT_EQ(DeviceInfo::IsDeviceRatioBiggerThan2(), c.over2) << c.w << "x" << c.h;
    }
}

TEST_F(PlatformTest, BuildNumberComesFromTheBuildAndCallsNoSystem) {
    engine::DeviceFacts facts;
    facts.buildNumber = "417";
    engine::DeviceProfile::Set(facts);
    // Empties the log after the device is set up, so any bridge entry found below would come from
    // reading the build number.
    engine::DeviceCalls::Clear();
    EXPECT_EQ(MyNativeBindings::GetBuildNumber(), "417");
    EXPECT_TRUE(BridgeCalls().empty());
}

}  // namespace
