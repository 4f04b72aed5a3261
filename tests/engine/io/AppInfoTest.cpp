/*
 * Checks the application's identity and settings as read from a JSON file, and the device id kept
 * in preferences. Loading is all or nothing: members left out take defaults, but one of the wrong
 * kind refuses the whole file and leaves the values in force. Text settings under "remote" without
 * a field of their own are looked up by name. The id is created on first use and read back from
 * the preferences file afterwards, so choosing another file stands for another install.
 */
#include "engine/io/AppInfo.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"

#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class AppInfoTest : public ::testing::Test {
protected:
    // The configuration is shared by the whole process, so it goes back to its defaults first.
    // Preferences move into the temporary folder to keep the device id out of the real file.
    void SetUp() override {
        AppInfo::Set({});
        Preferences::SetFilePath(temp_ / "preferences.json");
    }
    test::TempFolder temp_;
};

TEST_F(AppInfoTest, LoadsTheShippedConfiguration) {
    ASSERT_TRUE(AppInfo::Load());
    EXPECT_EQ(AppInfo::ProductName(), "Sandbox House");
    EXPECT_EQ(AppInfo::ApplicationIdentifier(), "com.wkgames.sandbox.house");
    EXPECT_EQ(AppInfo::Version(), "1.0.0");
    EXPECT_EQ(AppInfo::BuildNumber(), 1);
    EXPECT_FALSE(AppInfo::IsEditor());
    EXPECT_EQ(AppInfo::Platform(), "android");
    EXPECT_EQ(AppInfo::Remote().contentServer, "");
    EXPECT_EQ(AppInfo::Remote().webSite, "");
}

TEST_F(AppInfoTest, MissingMembersKeepDefaults) {
    auto file = temp_ / "app.json";
    // "remote" is given only in part, so defaults must also apply inside the nested object.
    ASSERT_TRUE(Files::WriteText(file, R"({"productName": "P", "remote": {"webSite": "https://example.org"}})"));
    ASSERT_TRUE(AppInfo::Load(file));
    EXPECT_EQ(AppInfo::ProductName(), "P");
    EXPECT_EQ(AppInfo::BuildNumber(), 0);
    EXPECT_EQ(AppInfo::Remote().webSite, "https://example.org");
    EXPECT_EQ(AppInfo::Remote().contentServer, "");
}

TEST_F(AppInfoTest, OtherRemoteTextsAreSettingsByName) {
    auto file = temp_ / "app.json";
    ASSERT_TRUE(Files::WriteText(
        file, R"({"remote": {"webSite": "https://example.org", "makerWebHost": "maker", "retries": 3, "empty": ""}})"));
    ASSERT_TRUE(AppInfo::Load(file));
    // A lookup returns an empty string for a name that is absent, not text or already a field, so
    // callers cannot tell these from a setting that is really empty.
    EXPECT_EQ(AppInfo::RemoteSetting("makerWebHost"), "maker");
    EXPECT_EQ(AppInfo::RemoteSetting("empty"), "");
    EXPECT_EQ(AppInfo::RemoteSetting("retries"), "");  // not text
    EXPECT_EQ(AppInfo::RemoteSetting("webSite"), "");  // has its own field
    EXPECT_EQ(AppInfo::RemoteSetting("absent"), "");
}

TEST_F(AppInfoTest, BadConfigurationIsLoggedAndChangesNothing) {
    // A good configuration is loaded first, so that a failed load has values it could spoil.
    ASSERT_TRUE(AppInfo::Load());
    struct Case {
        const char* name;
        const char* text;    // nullptr: no file at all
        const char* logged;  // part of the error line
    };
    // In "wrong kind" the product name is valid and comes before the bad build number, yet "X"
    // must not be taken over.
    const Case cases[] = {
        {"missing", nullptr, "no such file"},
        {"not json", "{productName: 1", "parse error"},
        {"not an object", "[]", "expected object"},
        {"wrong kind", R"({"productName": "X", "buildNumber": "two"})", "'buildNumber': expected integer"},
        {"wrong remote", R"({"remote": {"contentServer": 5}})", "remote: 'contentServer'"},
        {"remote not object", R"({"remote": "none"})", "remote: expected object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file name, so the one without a file cannot pick up a file written
        // for another.
        auto file = temp_ / (std::string(c.name) + ".json");
        if (c.text != nullptr) {
            ASSERT_TRUE(Files::WriteText(file, c.text));
        }
        LogCapture log;
        EXPECT_FALSE(AppInfo::Load(file));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsPart(file.string()));
        EXPECT_TRUE(log.ContainsPart(c.logged));
        EXPECT_EQ(AppInfo::ProductName(), "Sandbox House");
        EXPECT_EQ(AppInfo::BuildNumber(), 1);
    }
}

TEST_F(AppInfoTest, DeviceIdIsRandomStableAndNeverLogged) {
    // Opened before the id is first asked for, so messages logged while it is created are searched
    // as well.
    LogCapture log;
    auto id = AppInfo::DeviceUniqueId();
    // The text form of a UUID is 32 hex digits and 4 hyphens.
    EXPECT_EQ(id.size(), 36u);
    // The version digit opens the third group: 8 digits, a hyphen, 4 digits and a hyphen come
    // before it, which makes its index 14.
    EXPECT_EQ(id[14], '4');  // version 4 UUID
    EXPECT_EQ(AppInfo::DeviceUniqueId(), id);
    // Setting the same path again makes the preferences start over from the file, so an equal id
    // shows that it was saved.
    Preferences::SetFilePath(temp_ / "preferences.json");  // next run
    EXPECT_EQ(AppInfo::DeviceUniqueId(), id);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;

    // Another install gets another id.
    Preferences::SetFilePath(temp_ / "other.json");
    EXPECT_NE(AppInfo::DeviceUniqueId(), id);
}

}  // namespace
}  // namespace engine
