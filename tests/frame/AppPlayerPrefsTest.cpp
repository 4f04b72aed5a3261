/*
 * Checks how preference keys are put together and which accesses write a log line. The expected
 * keys carry the product name and version that FrameFixture sets, with the spaces taken out of the
 * name.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "TestPrefs.h"

using namespace frame;

namespace {

class AppPlayerPrefsTest : public ::testing::Test {
protected:
    FrameFixture fixture;
};

TEST_F(AppPlayerPrefsTest, KeyDropsEverySpaceOfTheProductName) {
    struct Case { const char* product; const char* key; };
    // Leading, doubled and trailing spaces go too: " A  B C " becomes ABC. An empty name keeps its
    // brackets.
    for (Case c : {Case{"Sandbox House", "WendaKolp-[SandboxHouse]-[Core]-[MusicVolume]-[]"},
                   Case{" A  B C ", "WendaKolp-[ABC]-[Core]-[MusicVolume]-[]"},
                   Case{"", "WendaKolp-[]-[Core]-[MusicVolume]-[]"}}) {
        engine::AppIdentity id;
        id.productName = c.product;
        engine::AppInfo::Set(id);
        EXPECT_EQ(AppPlayerPrefs::GetKey(AppSection::Core, AppStorageKey::MusicVolume), c.key);
    }
}

TEST_F(AppPlayerPrefsTest, AccessesLogKeyAndValue) {
    engine::LogCapture log;
    // Nothing is stored yet, so the caller's default comes back, and that is also the value
    // logged.
    EXPECT_EQ(AppPlayerPrefs::GetInt(AppSection::Core, AppStorageKey::ThematicMode, -1), -1);
    EXPECT_TRUE(log.Contains("AppPlayerPrefs =[GetInt]= Key: WendaKolp-[SandboxHouse]-[Core]-[ThematicMode]-[] value: -1"));
    AppPlayerPrefs::SetFloat(AppSection::Core, AppStorageKey::SfxVolume, 0.5f);
    EXPECT_TRUE(log.Contains("AppPlayerPrefs =[SetFloat]= Key: WendaKolp-[SandboxHouse]-[Core]-[SfxVolume]-[] value: 0.5"));
    EXPECT_FLOAT_EQ(AppPlayerPrefs::GetFloat(AppSection::Core, AppStorageKey::SfxVolume, 1), 0.5f);
    AppPlayerPrefs::SetString(AppSection::Parental, AppStorageKey::Meta, "abc");
    EXPECT_EQ(AppPlayerPrefs::GetString(AppSection::Parental, AppStorageKey::Meta, ""), "abc");
    EXPECT_TRUE(log.Contains("AppPlayerPrefs =[GetString]= Key: WendaKolp-[SandboxHouse]-[Parental]-[Meta]-[] value: abc"));
}

TEST_F(AppPlayerPrefsTest, AddStringAppendsWithCommasAndDoesNotLog) {
    engine::LogCapture log;
    AppPlayerPrefs::AddString(AppSection::Parental, AppStorageKey::ImagesMd5, "a", "");
    AppPlayerPrefs::AddString(AppSection::Parental, AppStorageKey::ImagesMd5, "b", "");
    EXPECT_TRUE(log.Lines().empty());
    // A comma follows each item, so the text grows from "a," to "a,b," and ends in one. It is read
    // straight from Preferences, past the logging getters.
    EXPECT_EQ(engine::Preferences::GetString(AppPlayerPrefs::GetKey(AppSection::Parental, AppStorageKey::ImagesMd5)), "a,b,");
}

TEST_F(AppPlayerPrefsTest, DebugKeysCarryTheVersion) {
    // Debug mode fills the last bracket of the key, otherwise empty. The flag is static and
    // outlives the fixture, so it is put back for later tests.
    AppPlayerPrefs::isDebug = true;
    EXPECT_EQ(AppPlayerPrefs::GetKey(AppSection::ABTest, AppStorageKey::ParentalGate), "WendaKolp-[SandboxHouse]-[ABTest]-[ParentalGate]-[1.2.3]");
    AppPlayerPrefs::isDebug = false;
}

}  // namespace
