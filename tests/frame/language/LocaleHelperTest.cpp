/*
 * Checks how a device language tag becomes a SupportedLanguage, how that value becomes a language
 * name, and how the component applies the pick when it starts. PreferTag puts the tag into the
 * device profile, which the lookups consult when they are called, so it has to run first. One test
 * makes the system call fail instead, to reach the fallback.
 */
#include <gtest/gtest.h>

#include <string>

#include "../TestPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/DeviceProfile.h"
#include "engine/locale/Localization.h"
#include "frame/language/Locale.h"
#include "frame/language/LocaleHelper.h"
#include "toolkit/platform/SystemBridge.h"

using engine::Localization;
using frame::LocaleHelper;
using SL = LocaleHelper::SupportedLanguage;

namespace {

class LocaleHelperTest : public ::testing::Test {
protected:
    // Only the tag is filled in; the other facts keep the defaults of a fresh DeviceFacts.
    void PreferTag(const std::string& tag) {
        engine::DeviceFacts facts;
        facts.languageTag = tag;
        engine::DeviceProfile::Set(facts);
    }

    FrameFixture fixture;
};

// Keys fit by subtags, the closest fit winning: no substring of the whole tag counts.
TEST_F(LocaleHelperTest, PicksByLanguageSubtagAndTheRegionOrScriptTheKeysName) {
    struct Case { const char* tag; SL language; };
    const Case cases[] = {
        {"ru-RU", SL::Russian},
        {"pt-BR", SL::PortugueseBR},  // closer than "pt", met first
        {"pt-PT", SL::PortuguesePT},
        {"pt", SL::PortuguesePT},
        {"nb-NO", SL::Norwegian},
        {"no", SL::Norwegian},
        {"en-US", SL::EnglishUS},
        {"en-GB", SL::EnglishUK},
        {"EN-gb", SL::EnglishUK},     // case is ignored
        {"en_GB", SL::EnglishUK},
        {"en-CA", SL::EnglishUS},     // not Catalan
        {"es-AR", SL::Spanish},       // not Arabic
        {"ca-ES", SL::Catalan},
        {"zh-Hans-CN", SL::ChineseSimplified},
        {"zh-Hant-TW", SL::ChineseTraditional},
        {"fil-PH", SL::Filipino},
        {"fi-FI", SL::Finnish},
        {"sr-Latn-RS", SL::Serbian},
        {"sl-SI", SL::Slovenian},
        {"", SL::EnglishUS},
        {"e", SL::EnglishUS},
        {"??", SL::EnglishUS},
    };
    for (const auto& c : cases) {
        // The rows share one fixture, so a pick remembered from an earlier tag would show up here
        // as a wrong language.
        PreferTag(c.tag);
        EXPECT_EQ(LocaleHelper::GetSupportedLanguage(), c.language) << "tag '" << c.tag << "'";
    }
}

TEST_F(LocaleHelperTest, AFailingSystemCallFallsBackToEnglish) {
    // With a Russian tag in place, an English answer has to come from the fallback and not from
    // the tag.
    PreferTag("ru-RU");
    toolkit::SystemBridge::FailOn("getDefault");
    engine::LogCapture log;
    EXPECT_EQ(LocaleHelper::GetSupportedLanguage(), SL::EnglishUS);
    EXPECT_EQ(frame::Locale::GetShortCode(), "en");
    // The capture was opened before both lookups, so the two errors are their total.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(LocaleHelperTest, LanguageNamesFallBackToUnitedStatesEnglishOutsideTheMembers) {
    EXPECT_EQ(LocaleHelper::GetLanguageName(SL::PortugueseBR), "Portuguese (Brazil)");
    EXPECT_EQ(LocaleHelper::GetLanguageName(SL::Vietnamese), "Vietnamese");
    EXPECT_EQ(LocaleHelper::GetLanguageName(SL::Russian), "Russian");
    // The cast lets through numbers that belong to no member, so the lookup itself has to cope
    // with them.
    for (int outside : {0, -1, 42, 1000})
        EXPECT_EQ(LocaleHelper::GetLanguageName(static_cast<SL>(outside)), "English (United States)") << outside;
}

TEST_F(LocaleHelperTest, StartingAppliesThePickAndLogsIt) {
    PreferTag("pt-BR");
    // The capture has to exist before the component is added, or lines logged while it starts
    // could be missed.
    engine::LogCapture log;
    auto object = engine::Object::Create("Locale");
    object.AddComponent<LocaleHelper>();
    engine::Engine::Frame();
    EXPECT_EQ(Localization::Current(), "Portuguese (Brazil)");
    EXPECT_TRUE(log.Contains("!!!MyNativeBindings.GetPrefferedLanguage(): pt-BR"));
    EXPECT_TRUE(log.Contains("key: pt-BR : pt-BR"));
    EXPECT_TRUE(log.Contains("!!!Language Detected: PortugueseBR"));
}

}  // namespace
