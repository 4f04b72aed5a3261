/*
 * Checks the facts the engine reports about the simulated phone and where each comes from. A
 * profile is read from the shipped file, loaded from another file or set directly; facts it leaves
 * open are taken from the session's locale, the machine's memory information or the runtime
 * config. The Phone calls answer from that same profile and leave a record in DeviceCalls.
 * Engine::Reset drops both the profile in use and the record, so the fixture resets before and
 * after a test.
 */
#include "engine/device/DeviceProfile.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceCalls.h"
#include "engine/device/Phone.h"
#include "engine/io/Files.h"
#include "engine/io/TextAssets.h"

#include "tests/engine/io/ScopedEnvironment.h"
#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class DeviceProfileTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    test::TempFolder temp_;
};

TEST_F(DeviceProfileTest, TheShippedProfileIsAnAndroidPhoneThatOpensNothing) {
    // The capture opens before the first Get, so warnings raised while the shipped profile is read
    // are counted.
    LogCapture log;
    DeviceFacts facts = DeviceProfile::Get();
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    EXPECT_EQ(facts.platform, Platform::Android);
    EXPECT_EQ(facts.store, Store::Google);
    EXPECT_FALSE(facts.isEditor);
    EXPECT_EQ(facts.reachability, Reachability::Auto);
    EXPECT_FALSE(facts.languageTag);  // follows the session
    EXPECT_FALSE(facts.buildNumber);  // follows the runtime config
    EXPECT_FALSE(facts.openLinksOnDesktop);
    EXPECT_GT(facts.apiLevel, 0);
}

TEST_F(DeviceProfileTest, AFileOverridesWhatItNamesAndABrokenOneChangesNothing) {
    // The last member is not a known fact, and loading still succeeds: unknown names are passed
    // over, while known names with a wrong value are refused further down.
    ASSERT_TRUE(Files::WriteText(temp_ / "amazon.json", R"({"platform": "amazon", "store": "amazon", "apiLevel": 25,
        "languageTag": "de-DE", "cultureName": "", "buildNumber": "4711", "installedPackages": ["com.a"],
        "reachability": "online", "networkType": "carrier", "memoryMb": 3072, "screenDpi": 480.5, "unknown": 1})"));
    ASSERT_TRUE(DeviceProfile::Load(temp_ / "amazon.json"));
    auto facts = DeviceProfile::Get();
    EXPECT_EQ(facts.platform, Platform::Amazon);
    EXPECT_EQ(facts.store, Store::Amazon);
    EXPECT_EQ(facts.apiLevel, 25);
    EXPECT_EQ(DeviceProfile::LanguageTag(), "de-DE");
    EXPECT_EQ(DeviceProfile::CultureName(), "");  // the invariant culture, not "from the session"
    EXPECT_EQ(DeviceProfile::BuildNumber(), "4711");
    EXPECT_EQ(DeviceProfile::MemoryMb(), 3072);
    // 480.5 has an exact float representation, so comparing for equality works here.
    EXPECT_EQ(facts.screenDpi, 480.5f);
    EXPECT_TRUE(DeviceProfile::IsPackageInstalled("com.a"));
    EXPECT_FALSE(DeviceProfile::IsPackageInstalled("com.b"));
    EXPECT_EQ(DeviceProfile::Network(), NetworkType::Carrier);
    EXPECT_STREQ(ToString(facts.platform), "amazon");

    // In order: an unknown platform, a number given as text, a list given as text, an array at the
    // top level, and JSON that ends too early. Each must log exactly one error and leave the
    // profile loaded above in force, which is why the platform is still Amazon.
    for (const char* broken : {R"({"platform": "windows"})", R"({"apiLevel": "33"})", R"({"installedPackages": "com.a"})",
                               R"([1])", "{"}) {
        ASSERT_TRUE(Files::WriteText(temp_ / "broken.json", broken));
        LogCapture log;
        EXPECT_FALSE(DeviceProfile::Load(temp_ / "broken.json")) << broken;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << broken;
        EXPECT_EQ(DeviceProfile::Get().platform, Platform::Amazon) << broken;
    }
    EXPECT_FALSE(DeviceProfile::Load(temp_ / "missing.json"));

    DeviceFacts set;
    set.platform = Platform::Ios;
    // Set replaces the loaded profile without a file; the reset afterwards discards it again.
    DeviceProfile::Set(set);
    EXPECT_EQ(DeviceProfile::Get().platform, Platform::Ios);
    Engine::Reset();
    EXPECT_EQ(DeviceProfile::Get().platform, Platform::Android);  // the shipped file again
}

TEST_F(DeviceProfileTest, LanguageAndCultureFollowTheSessionUnlessSet) {
    // LC_ALL and LC_MESSAGES take precedence over LANG in the POSIX locale rules, so they are
    // moved out of the way to let LANG decide.
    test::ScopedEnvironment all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    // An empty set of facts has no language or culture, which sends both questions to the
    // environment.
    DeviceProfile::Set({});
    {
        // The encoding is cut off and the underscore becomes a hyphen: pt_BR.UTF-8 gives pt-BR,
        // whose region is BR.
        test::ScopedEnvironment lang("LANG", "pt_BR.UTF-8");
        EXPECT_EQ(DeviceProfile::LanguageTag(), "pt-BR");
        EXPECT_EQ(DeviceProfile::CultureName(), "pt-BR");
        EXPECT_EQ(Phone::RegionCode(), "BR");
    }
    // The "C" locale names no language. The language falls back to a default, but the culture
    // stays empty, and so does the region: it does not become US along with the language.
    test::ScopedEnvironment lang("LANG", "C");
    EXPECT_EQ(DeviceProfile::LanguageTag(), "en-US");  // a phone always has a preferred language
    EXPECT_EQ(DeviceProfile::CultureName(), "");
    EXPECT_EQ(Phone::RegionCode(), "");
}

TEST_F(DeviceProfileTest, MemoryIsReadFromMeminfoText) {
    struct Case {
        const char* text;
        std::optional<int> mb;
    };
    // Kilobytes are divided by 1024 and rounded down: 16318480 / 1024 is 15936.02, giving 15936.
    // The MemTotal line may stand anywhere, with or without space after the colon and with or
    // without a final newline. A missing line, a value that is no number or a missing kB unit
    // gives no result rather than zero.
    const Case cases[] = {
        {"MemTotal:       16318480 kB\nMemFree:         1000 kB\n", 15936},
        {"MemFree: 1 kB\nMemTotal: 2048 kB", 2},
        {"MemTotal:1048576 kB\n", 1024},
        {"MemFree: 1000 kB\n", std::nullopt},
        {"MemTotal: lots kB\n", std::nullopt},
        {"MemTotal: 2048\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceProfile::MemoryMbFromMemInfo(c.text), c.mb) << c.text;
    DeviceProfile::Set({});
    EXPECT_GT(DeviceProfile::MemoryMb(), 0);  // this machine's /proc/meminfo
}

TEST_F(DeviceProfileTest, BuildNumberComesFromTheRuntimeConfigWhenTheProfileHasNone) {
    DeviceProfile::Set({});
    // The asset root is shared by the whole process, so it is remembered here and put back at the
    // end of the test.
    auto oldRoot = TextAssets::Root();
    TextAssets::SetRoot(temp_.Path());
    struct Case {
        const char* config;  // nullptr: no such asset
        const char* number;
        int errors;
    };
    // The version code may be text or a number and comes back as text either way. A missing
    // member, unreadable JSON and a missing asset all give an empty string and one logged error.
    const Case cases[] = {
        {R"({"appVersionCode": "312"})", "312", 0},
        {R"({"appVersionCode": 313})", "313", 0},
        {R"({"other": 1})", "", 1},
        {"not json", "", 1},
        {nullptr, "", 1},
    };
    for (const auto& c : cases) {
        // The previous case's file has to go, or the case without an asset would still find one.
        Files::DeleteFile(temp_ / "resources/android-runtime-config.json");
        if (c.config) {
            ASSERT_TRUE(Files::WriteText(temp_ / "resources/android-runtime-config.json", c.config));
        }
        LogCapture log;
        EXPECT_EQ(DeviceProfile::BuildNumber(), c.number) << (c.config ? c.config : "none");
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << (c.config ? c.config : "none");
    }
    TextAssets::SetRoot(oldRoot);
}

TEST_F(DeviceProfileTest, ReachabilityModes) {
    struct Case {
        Reachability mode;
        NetworkType type;
        NetworkType reported;
    };
    // Offline wins over a configured network type. Online keeps the configured type, except that
    // None becomes Local, since a reachable device must report some network.
    const Case cases[] = {
        {Reachability::Offline, NetworkType::Local, NetworkType::None},
        {Reachability::Online, NetworkType::Carrier, NetworkType::Carrier},
        {Reachability::Online, NetworkType::Local, NetworkType::Local},
        {Reachability::Online, NetworkType::None, NetworkType::Local},  // online is online
    };
    for (const auto& c : cases) {
        DeviceFacts facts;
        facts.reachability = c.mode;
        facts.networkType = c.type;
        DeviceProfile::Set(facts);
        EXPECT_EQ(DeviceProfile::Network(), c.reported) << ToString(c.mode) << " " << ToString(c.type);
        // IsReachable has to agree with Network: reachable means any type other than None.
        EXPECT_EQ(DeviceProfile::IsReachable(), c.reported != NetworkType::None);
    }
}

TEST_F(DeviceProfileTest, PhoneCallsAreAnsweredByTheProfileAndRecorded) {
    DeviceFacts facts;
    facts.apiLevel = 24;
    facts.languageTag = "ru-RU";
    facts.buildNumber = "77";
    facts.installedPackages = {"com.other.game"};
    DeviceProfile::Set(facts);

    EXPECT_EQ(Phone::PreferredLanguageTag(), "ru-RU");
    EXPECT_EQ(Phone::ApiLevel(), 24);
    // The letter is looked up in a table of versions, independent of the profile's own level: "O"
    // gives 26 although the profile says 24. An unknown letter gives no value.
    EXPECT_EQ(Phone::VersionCode("O"), 26);
    EXPECT_EQ(Phone::VersionCode("Z"), std::nullopt);
    EXPECT_EQ(Phone::BuildNumber(), "77");
    EXPECT_TRUE(Phone::IsPackageInstalled("com.other.game"));
    EXPECT_FALSE(Phone::IsPackageInstalled("com.missing"));
    // Launching succeeds just for packages the profile lists as installed.
    EXPECT_TRUE(Phone::LaunchPackage("com.other.game"));
    EXPECT_FALSE(Phone::LaunchPackage("com.missing"));
    Phone::OpenNotificationSettings();

    // Calls are recorded in the order made, with their arguments, and those that failed or found
    // nothing are recorded as well. Setting the profile leaves no entry.
    std::vector<DeviceCall> expected{
        {"Phone.PreferredLanguageTag", {}},
        {"Phone.ApiLevel", {}},
        {"Phone.VersionCode", {"O"}},
        {"Phone.VersionCode", {"Z"}},
        {"Phone.BuildNumber", {}},
        {"Phone.IsPackageInstalled", {"com.other.game"}},
        {"Phone.IsPackageInstalled", {"com.missing"}},
        {"Phone.LaunchPackage", {"com.other.game"}},
        {"Phone.LaunchPackage", {"com.missing"}},
        {"Phone.OpenNotificationSettings", {}},
    };
    EXPECT_EQ(DeviceCalls::Log(), expected);
    EXPECT_EQ(DeviceCalls::Count("Phone.IsPackageInstalled"), 2);
    Engine::Reset();
    EXPECT_TRUE(DeviceCalls::Log().empty());
}

}  // namespace
}  // namespace engine
