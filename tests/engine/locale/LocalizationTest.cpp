/*
 * Exercises language choice, term lookup, resource paths and locale detection on small language
 * folders written for each test. The fixture resets the engine, writes the files and only then
 * points Localization at them; a test that rewrites terms calls SetFolder again, and one that
 * changes the language list calls Load. The last test leaves the folder at its default and checks
 * the real data instead. Localization is static state, so the resets around each test keep one
 * from leaking into the next.
 */
#include "engine/locale/Localization.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/TextAssets.h"
#include "engine/locale/LocalizedString.h"

#include "tests/engine/io/ScopedEnvironment.h"
#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace engine {
namespace {

// English carries every term, Russian some, German is listed but has no files.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Write("languages.json", R"({"languages": [{"name": "English", "code": "en"},
                                                  {"name": "Russian", "code": "ru"},
                                                  {"name": "German", "code": "de"}]})");
        Write("English/terms.json", R"({"ok": "OK", "title": "No internet", "only-en": "English only",
                                        "app-name": "Sandbox House"})");
        Write("Russian/terms.json", R"({"ok": "ОК", "title": "Нет интернета"})");
        // Comes after the writes, so the list and terms are there by the time anything is looked
        // up.
        Localization::SetFolder(temp_.Path());
    }
    void TearDown() override { Engine::Reset(); }

    // ASSERT_TRUE returns only from this helper: a failed write marks the test as failed, but the
    // caller carries on.
    void Write(const std::string& relative, const std::string& text) { ASSERT_TRUE(Files::WriteText(temp_ / relative, text)); }

    // Googletest builds a new fixture for each test, so each one gets its own folder. It is
    // removed after TearDown has run.
    test::TempFolder temp_;
};

TEST_F(LocalizationTest, MissingTermsAndFilesFallBackToEnglish) {
    struct Case {
        const char* language;
        const char* term;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"Russian", "ok", "ОК"},
        {"Russian", "only-en", "English only"},  // missing from the Russian file
        {"German", "title", "No internet"},      // no German file at all
        {"English", "ok", "OK"},
        {"Russian", "nowhere", std::nullopt},
        {"Russian", "", std::nullopt},
    };
    // Find tells a missing term from an empty one by returning nullopt, while Get and
    // LocalizedString turn the same miss into "". One row therefore checks all three.
    for (const auto& c : cases) {
        ASSERT_TRUE(Localization::SetCurrent(c.language));
        EXPECT_EQ(Localization::Find(c.term), c.text) << c.language << " " << c.term;
        EXPECT_EQ(Localization::Get(c.term), c.text.value_or("")) << c.language << " " << c.term;
        EXPECT_EQ(LocalizedString{c.term}.ToString(), c.text.value_or(""));
    }
    EXPECT_EQ(Localization::FindIn("Russian", "only-en"), std::nullopt);  // no fallback when asked for one language
}

TEST_F(LocalizationTest, AMissingTermIsLoggedOnceAndDamagedFilesAreSkipped) {
    // Cut off in the middle of an object, so the file is there but cannot be parsed.
    Write("Russian/terms.json", "{\"ok\": ");
    Write("German/a.json", R"({"ok": "Gut", "count": 3})");
    Write("German/b.json", R"({"ok": "Second", "title": "Kein Internet"})");
    Localization::SetFolder(temp_.Path());
    // The capture starts after SetFolder, so the message about the Russian file has to come from
    // the calls below.
    LogCapture log;

    Localization::SetCurrent("Russian");
    EXPECT_EQ(Localization::Get("ok"), "OK");  // the broken file reads as missing
    EXPECT_TRUE(log.ContainsPart("Russian/terms.json"));
    EXPECT_EQ(Localization::Get("nowhere"), "");
    EXPECT_EQ(Localization::Get("nowhere"), "");
    int missing = 0;
    // Counts the lines that name the term in quotes; the two lookups above must add up to one.
    for (const auto& line : log.Lines()) missing += line.text.find("'nowhere'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(missing, 1);

    // Files of a folder are read in name order; the first to define a term keeps it.
    Localization::SetCurrent("German");
    // a.json comes before b.json, so "Gut" stands and "Second" is ignored, while "title" is still
    // taken from b.json.
    EXPECT_EQ(Localization::Get("ok"), "Gut");
    EXPECT_EQ(Localization::Get("title"), "Kein Internet");
    EXPECT_EQ(Localization::Find("count"), std::nullopt);  // not text
}

TEST_F(LocalizationTest, OnlyCarriedLanguagesBecomeCurrentAndChangesAreAnnounced) {
    std::vector<std::string> announced;
    // No queue is drained or frame run in this test, so the listener has to be called within
    // SetCurrent itself.
    Localization::LanguageChanged().Add([&](const std::string& name) { announced.push_back(name); });
    LogCapture log;

    EXPECT_EQ(Localization::Current(), "English");
    EXPECT_TRUE(Localization::SetCurrent("Russian"));
    EXPECT_TRUE(Localization::SetCurrent("Russian"));  // no change, no announcement
    EXPECT_FALSE(Localization::SetCurrent("Klingon"));
    EXPECT_FALSE(Localization::SetCurrent("russian"));  // names are exact
    // The two refused calls left the earlier choice in place.
    EXPECT_EQ(Localization::Current(), "Russian");
    EXPECT_EQ(Localization::CurrentCode(), "ru");
    EXPECT_TRUE(Localization::SetCurrent("German"));
    // Three accepted calls give two entries, because the second "Russian" changed nothing.
    EXPECT_EQ(announced, (std::vector<std::string>{"Russian", "German"}));
    // One warning for each refused name. Switching to German, which has no files, adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    // The names keep the order of languages.json.
    EXPECT_EQ(Localization::LanguageNames(), (std::vector<std::string>{"English", "Russian", "German"}));
    EXPECT_EQ(Localization::CodeOf("German"), "de");
    EXPECT_EQ(Localization::LanguageOfCode("ru"), "Russian");
    EXPECT_EQ(Localization::CodeOf("Klingon"), "");
}

TEST_F(LocalizationTest, WithoutALanguageListOnlyEnglishIsCarried) {
    // SetUp has already read the list, so it takes the explicit Load below to notice that the file
    // is gone.
    ASSERT_TRUE(Files::DeleteFile(temp_ / "languages.json"));
    LogCapture log;
    EXPECT_FALSE(Localization::Load());
    // Load reports failure but still leaves a usable state: English with its code, whose terms are
    // read from the folder as usual.
    EXPECT_EQ(Localization::Languages(), (std::vector<Language>{{"English", "en"}}));
    EXPECT_FALSE(Localization::SetCurrent("Russian"));
    EXPECT_EQ(Localization::Get("ok"), "OK");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // A language's name is also the name of its folder, so one that climbs out of the localization
    // folder is not taken into the list. With no other entry, English alone remains.
    Write("languages.json", R"({"languages": [{"name": "../x", "code": "x"}]})");
    EXPECT_FALSE(Localization::Load());
    EXPECT_EQ(Localization::Languages().size(), 1u);
}

TEST_F(LocalizationTest, AppNameFollowsTheLanguageCodeWithEnglishFallback) {
    Write("German/terms.json", R"({"app-name": "Sandkastenhaus"})");
    Localization::SetFolder(temp_.Path());
    // English is still current here: the code passed in picks the language, not the current
    // choice.
    EXPECT_EQ(Localization::AppName("de"), "Sandkastenhaus");
    EXPECT_EQ(Localization::AppName("ru"), "Sandbox House");  // Russian has no app name
    EXPECT_EQ(Localization::AppName("xx"), "Sandbox House");
    Localization::SetCurrent("German");
    // Without a code the current language decides.
    EXPECT_EQ(Localization::AppName(), "Sandkastenhaus");
}

// A file is found by its name with or without the extension, and the returned path keeps the form
// that was asked for. It starts at "localization/" and does not contain the temporary folder.
TEST_F(LocalizationTest, ResourcePathsFallBackToTheEnglishFolder) {
    Write("Russian/parental_gate_title.png", "png");
    Write("English/parental_gate_title.png", "png");
    Write("English/notes.txt", "x");
    Localization::SetCurrent("Russian");
    struct Case {
        const char* file;
        const char* language;
        const char* path;
    };
    const Case cases[] = {
        {"parental_gate_title", "", "localization/Russian/parental_gate_title"},  // named without extension
        {"parental_gate_title.png", "", "localization/Russian/parental_gate_title.png"},
        {"notes", "", "localization/English/notes"},
        {"notes", "German", "localization/English/notes"},
        {"parental_gate_title", "../Russian", "localization/English/parental_gate_title"},
        {"../languages.json", "", ""},
        {"", "", ""},
    };
    // An empty language means the current one, Russian. "notes" exists only in English, so both
    // Russian and German fall back to it. A language that climbs, "../Russian", also ends at
    // English, but a file name that climbs or is empty gives an empty path.
    for (const auto& c : cases) EXPECT_EQ(Localization::ResourcePath(c.file, c.language), c.path) << c.file;
}

TEST_F(LocalizationTest, DeviceLanguageComesFromTheSessionLocale) {
    struct Case {
        const char* locale;
        const char* culture;
        const char* language;
        const char* threeLetter;
    };
    // The C locale names no language: "Unknown", and the invariant culture "", which the game
    // turns into English.
    const Case cases[] = {
        {"ru_RU.UTF-8", "ru-RU", "Russian", "rus"},
        {"C", "", "Unknown", "ivl"},
        {"POSIX", "", "Unknown", "ivl"},
        {"C.UTF-8", "", "Unknown", "ivl"},
        {"en-CA", "en-CA", "English", "eng"},
        {"en_GB.UTF-8", "en-GB", "English", "eng"},
        {"de_DE@euro", "de-DE", "German", "deu"},
        {"sr_RS@latin", "sr-Latn-RS", "Serbian", "srp"},
        {"sh_BA", "sh-BA", "SerboCroatian", "hbs"},
        {"hr_HR", "hr-HR", "Croatian", "hrv"},
        {"zh_TW.UTF-8", "zh-TW", "Chinese (Traditional)", "zho"},
        {"zh-Hant-CN", "zh-Hant-CN", "Chinese (Traditional)", "zho"},
        {"zh_CN", "zh-CN", "Chinese (Simplified)", "zho"},
        {"pt_BR", "pt-BR", "Portuguese (Brazil)", "por"},
        {"pt_PT", "pt-PT", "Portuguese", "por"},
        {"fil_PH", "fil-PH", "Filipino", "fil"},
        {"nb_NO", "nb-NO", "Norwegian", "nob"},
        {"iw_IL", "iw-IL", "Hebrew", "heb"},
        {"ne_NP", "ne-NP", "Unknown", "nep"},
        {"xx_YY", "xx-YY", "Unknown", ""},
        {"1_2", "", "Unknown", "ivl"},
    };
    // Both variables outrank LANG and may be set on the machine running the test, so they are
    // removed first.
    test::ScopedEnvironment all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so each row starts from the original LANG.
        test::ScopedEnvironment lang("LANG", c.locale);
        // The encoding after the dot is dropped and the underscore becomes a hyphen: "ru_RU.UTF-8"
        // gives "ru-RU". A modifier counts only when it names a script, so "@latin" turns sr_RS
        // into "sr-Latn-RS" while "@euro" disappears.
        auto culture = Localization::InstalledCulture();
        EXPECT_EQ(culture.name, c.culture) << c.locale;
        EXPECT_EQ(culture.threeLetterName, c.threeLetter) << c.locale;
        // The culture and the language are separate answers: "ne_NP" has a full culture with the
        // code "nep", yet its language is "Unknown". An old code such as "iw" stays in the culture
        // name and still gives Hebrew.
        EXPECT_EQ(Localization::DeviceLanguage(), c.language) << c.locale;
    }
}

TEST_F(LocalizationTest, LocaleVariablesAreReadInPosixOrderAndCanBeOverridden) {
    test::ScopedEnvironment lang("LANG", "de_DE.UTF-8");
    {
        // LANG says German throughout, so "Russian" can only come from LC_MESSAGES.
        test::ScopedEnvironment all("LC_ALL", ""), messages("LC_MESSAGES", "ru_RU.UTF-8");
        EXPECT_EQ(Localization::DeviceLanguage(), "Russian");  // an empty LC_ALL does not count
        // Saves the empty LC_ALL set just above and puts it back at the end of the block, before
        // the outer guard restores the original.
        test::ScopedEnvironment all2("LC_ALL", "C");
        EXPECT_EQ(Localization::DeviceLanguage(), "Unknown");  // a set LC_ALL decides, C included
    }
    test::ScopedEnvironment all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    EXPECT_EQ(Localization::DeviceLanguage(), "German");
    // The override wins over the environment, where LANG still asks for German.
    Localization::SetSystemLocale("th-TH");
    auto culture = Localization::InstalledCulture();
    EXPECT_EQ(culture.name, "th-TH");
    EXPECT_EQ(culture.language, "th");
    EXPECT_EQ(culture.region, "TH");
    EXPECT_EQ(Localization::DeviceLanguage(), "Thai");
    // An empty optional lifts the override, and the environment counts again.
    Localization::SetSystemLocale(std::nullopt);
    EXPECT_EQ(Localization::DeviceLanguage(), "German");
}

// The shipped data: the names the game sets must be carried, and English must cover every
// term another language has, since English is what a missing term falls back to.
TEST(LocalizationData, ShippedLanguagesCarryTheGamesNamesAndEnglishCoversEveryTerm) {
    // No SetFolder follows, so Load reads the folder that a reset engine uses.
    Engine::Reset();
    LogCapture log;
    ASSERT_TRUE(Localization::Load());
    for (const char* name : {"English", "Russian", "Malayalam", "Tagalog", "Filipino", "Portuguese (Brazil)",
                             "Chinese (Simplified)", "Chinese (Traditional)", "English (United States)",
                             "English (United Kingdom)", "Croatian", "Serbian", "Thai"})
        EXPECT_TRUE(Localization::HasLanguage(name)) << name;
    std::vector<std::string> codes;
    for (const auto& language : Localization::Languages()) {
        EXPECT_FALSE(language.code.empty()) << language.name;
        // Codes are also used to look a language up, so two languages sharing one would make that
        // answer ambiguous.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), language.code), 0) << language.code;
        codes.push_back(language.code);
        auto folder = Localization::Folder() / language.name;
        for (const auto& file : Files::List(folder)) {
            if (!file.ends_with(".json")) continue;
            auto parsed = Json::Parse(*Files::ReadText(folder / file));
            // Has to stop the test here, because the loop below walks the parsed object.
            ASSERT_TRUE(parsed && parsed.value->is_object()) << language.name << "/" << file;
            for (const auto& [term, text] : parsed.value->items()) {
                EXPECT_TRUE(text.is_string()) << term;
                // FindIn does not fall back, so this asks whether the English files themselves
                // define the term.
                EXPECT_TRUE(Localization::FindIn("English", term)) << language.name << " has '" << term << "', English not";
            }
        }
    }
    EXPECT_EQ(Localization::CodeOf("Chinese (Simplified)"), "zh-CN");
    EXPECT_EQ(Localization::CodeOf("Tagalog"), "tl");
    // Covers the load and every lookup above: a skipped file or a refused entry would have left a
    // warning.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    Engine::Reset();
}

}  // namespace
}  // namespace engine
