/*
 * Checks the short language code, taken from the device tag or from the preferences, and what is
 * derived from it: the language's folder name and the path of a localized picture. A stored code
 * wins over the tag, so the test of the tags stores none. Files written below the fixture's
 * directory decide whether a path names the language's own folder or the English one. The last
 * test goes the same way through the sample's button handler.
 */
#include <gtest/gtest.h>

#include <string>

#include "../TestPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/locale/Localization.h"
#include "engine/ui/UiImage.h"
#include "frame/language/Locale.h"
#include "frame/language/LocaleSample.h"

using frame::Locale;

namespace {

class LocaleTest : public ::testing::Test {
protected:
    void PreferTag(const std::string& tag) {
        engine::DeviceFacts facts;
        facts.languageTag = tag;
        engine::DeviceProfile::Set(facts);
    }

    FrameFixture fixture;
};

TEST_F(LocaleTest, ShortCodeComesFromTheTagsSubtagsWhenNoneIsStored) {
    struct Case { const char* tag; const char* code; const char* folder; };
    const Case cases[] = {
        {"zh-Hans-CN", "zh-Hans", "chinese-simplified"},
        {"zh-Hant-TW", "zh-Hant", "chinese-traditional"},
        {"zh-CN", "zh", "chinese-simplified"},
        {"pt-BR", "pt-BR", "portuguese-brazil"},
        {"pt-PT", "pt", "portuguese"},
        {"fil-PH", "fil", "fillipino"},
        {"en-CA", "en", "english"},
        {"es-AR", "es", "spanish"},
        {"iw-IL", "iw", "hebrew"},
        {"yue-HK", "yue", "english"},  // not in the table
        {"", "en", "english"},
        {"e", "en", "english"},
    };
    // Each tag is followed through both results. "pt-BR" keeps its region and gets a folder of its
    // own, while "pt-PT" shortens to "pt"; "yue-HK" still yields the code "yue", and only its
    // folder falls back to "english".
    for (const auto& c : cases) {
        PreferTag(c.tag);
        EXPECT_EQ(Locale::GetShortCode(), c.code) << "tag '" << c.tag << "'";
        EXPECT_EQ(Locale::CurrentLanguage(), c.folder) << "tag '" << c.tag << "'";
    }
    // The size of the table is pinned, so adding or removing a language means changing this number
    // too.
    EXPECT_EQ(Locale::ShortCodeOfLanguage().size(), 43u);
}

TEST_F(LocaleTest, StoredShortCodeOverridesTheTagAndIsKeptUnderShordCode) {
    // The German tag differs from both the stored code and the English fallback, so "ru" below can
    // only come from the preferences.
    PreferTag("de-DE");
    Locale::SetShortCode("ru");
    EXPECT_EQ(engine::Preferences::GetString("shord-code"), "ru");
    engine::Preferences::SetFilePath(fixture.Dir() / "prefs.json");  // read back from the file
    EXPECT_EQ(Locale::GetShortCode(), "ru");
    EXPECT_EQ(Locale::CurrentLanguage(), "russian");
    // An unknown code is accepted when stored; the fallback happens later, when the folder is
    // looked up.
    Locale::SetShortCode("xx");
    EXPECT_EQ(Locale::CurrentLanguage(), "english");
}

TEST_F(LocaleTest, LocalizedResourcePathFallsBackToEnglish) {
    auto folder = fixture.Dir() / "localization";
    ASSERT_TRUE(engine::Files::WriteText(folder / "russian" / "parental_gate_title.png", "x"));
    // The fallback folder is written with a capital letter, unlike the "english" that
    // CurrentLanguage returns, which matters on a case-sensitive file system.
    ASSERT_TRUE(engine::Files::WriteText(folder / "English" / "parental_gate_title.png", "x"));
    engine::Localization::SetFolder(folder);
    Locale::SetShortCode("ru");
    EXPECT_EQ(Locale::LocalizedPathForResources("parental_gate_title"), "localization/russian/parental_gate_title");
    // No picture was written for this language, so the path changes to the English folder.
    Locale::SetShortCode("de");
    EXPECT_EQ(Locale::LocalizedPathForResources("parental_gate_title"), "localization/English/parental_gate_title");
}

TEST_F(LocaleTest, SampleStoresTheCodeAndShowsThatLanguagesPicture) {
    // Nothing is written into this folder, so the press on "ru" ends at the English path, and even
    // that picture is absent.
    engine::Localization::SetFolder(fixture.Dir() / "localization");
    auto sample = engine::Object::Create("Sample").AddComponent<frame::LocaleSample>();
    sample->tempImage = engine::Object::Create("Picture").AddComponent<engine::UiImage>();
    engine::LogCapture log;
    sample->OnButtonPressed("ru");
    EXPECT_EQ(engine::Preferences::GetString("shord-code"), "ru");
    EXPECT_TRUE(log.Contains("localization/English/parental_gate_title"));
    EXPECT_TRUE(sample->tempImage->GetSprite()) << "a stand-in for the missing picture";
}

}  // namespace
