#include <gtest/gtest.h>

#include <string>

#include "../TestPrefs.h"
#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "frame/language/IfLanguage.h"
#include "frame/language/StartupLanguage.h"

using engine::Localization;
using namespace frame;

namespace {

class LanguagePickTest : public ::testing::Test {
protected:
    // Starts from a language neither moment picks here, so a pick that did not happen shows.
    void Install(const std::string& culture) {
        Localization::SetSystemLocale(culture);
        ASSERT_TRUE(Localization::SetCurrent("Bulgarian"));
    }

    FrameFixture fixture;
};

// The bootstrap's pick from the installed culture's name: exact names first, then the
// language subtag; never a prefix of the whole name.
TEST_F(LanguagePickTest, BootstrapPicksByExactNameThenLanguageSubtag) {
    struct Case { const char* culture; const char* language; };
    const Case cases[] = {
        {"ru-RU", "Russian"},
        {"ne-NP", "Hindi"},        // not an exact name; its code "ne"
        {"zh-TW", "Chinese (Traditional)"},
        {"zh", "Chinese (Traditional)"},
        {"zh-CN", "Chinese (Simplified)"},
        {"zh-Hans-CN", "Chinese (Simplified)"},  // the region the names tell apart
        {"pt-PT", "Portuguese"},
        {"pt-BR", "Portuguese (Brazil)"},
        {"pt-AO", "Portuguese"},
        {"en-GB", "English"},      // "en" falls through to English
        {"en-CA", "English"},
        {"es-AR", "Spanish"},
        {"ar-MA", "Arabic"},
        {"ca-ES", "Catalan"},
        {"fil-PH", "Filipino"},
        {"fil-US", "English"},     // a prefix would read Finnish
        {"fi-FI", "Finnish"},
        {"kok-IN", "English"},     // a prefix would read Korean
        {"arn-CL", "English"},     // a prefix would read Arabic
        {"sr-Latn-RS", "Serbian"},
        {"ml-IN", "Malayalam"},
        {"ru_RU.UTF-8", "Russian"},
        {"", "English"},
        {"e", "English"},
        {"-", "English"},
        {"12-34", "English"},
    };
    for (const auto& c : cases) {
        Install(c.culture);
        IfLanguage::SetupLanguage();
        EXPECT_EQ(Localization::Current(), c.language) << "culture '" << c.culture << "'";
    }
}

// Both moments of a launch: the bootstrap's pick, then the start-up component's correction
// from the device language.
TEST_F(LanguagePickTest, StartupReplacesTheBootstrapPickUnlessTheDeviceLanguageIsUnknown) {
    struct Case { const char* culture; const char* bootstrap; const char* startup; };
    const Case cases[] = {
        {"ru-RU", "Russian", "Russian"},
        {"ne-NP", "Hindi", "Hindi"},        // device language "Unknown": the pick stays
        {"", "English", "English"},          // no locale at all: "Unknown" too
        {"sh-RS", "English", "Croatian"},   // "SerboCroatian"
        {"fil-PH", "Filipino", "Tagalog"},  // the culture's three-letter name is "fil"
        {"tl-PH", "English", "Tagalog"},
        {"en-CA", "English", "English"},
        {"es-AR", "Spanish", "Spanish"},
        {"pt-BR", "Portuguese (Brazil)", "Portuguese (Brazil)"},
        {"zh-HK", "Chinese (Traditional)", "Chinese (Traditional)"},
    };
    for (const auto& c : cases) {
        Install(c.culture);
        IfLanguage::SetupLanguage();
        EXPECT_EQ(Localization::Current(), c.bootstrap) << "culture '" << c.culture << "'";
        engine::LogCapture log;
        StartupLanguage::ExceptionInLanguages();
        EXPECT_EQ(Localization::Current(), c.startup) << "culture '" << c.culture << "'";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "culture '" << c.culture << "'";
    }
}

}  // namespace
