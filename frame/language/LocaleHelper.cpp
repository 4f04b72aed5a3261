/*
 * Turns the device's preferred language tag into one of the supported languages and makes it the
 * current one. Start parses the tag into language, script and region, scores it against the keys
 * of languageMapping and passes the winner's English name to the localization. The enum value
 * doubles as the index into kNames, so the enum and that table must keep the same order. A tag
 * that no key fits ends as EnglishUS.
 */
#include "frame/language/LocaleHelper.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/locale/Culture.h"
#include "engine/locale/Localization.h"
#include "engine/scene/Reflection.h"
#include "frame/language/PreferredLanguage.h"

namespace frame {

using SL = LocaleHelper::SupportedLanguage;

ENGINE_REGISTER(LocaleHelper, "LocaleHelper") {}

// Two keys may lead to one language: "no" and "nb" both give Norwegian, "pt" and "pt-PT" both give
// PortuguesePT, hence 44 keys for 42 languages.
const std::array<LocaleHelper::LanguageKey, 44> LocaleHelper::languageMapping{{
    {"en-US", SL::EnglishUS},     {"ru", SL::Russian},          {"ar", SL::Arabic},
    {"bg", SL::Bulgarian},        {"ca", SL::Catalan},          {"zh-Hans", SL::ChineseSimplified},
    {"zh-Hant", SL::ChineseTraditional},                        {"hr", SL::Croatian},
    {"cs", SL::Czech},            {"da", SL::Danish},           {"nl", SL::Dutch},
    {"en-GB", SL::EnglishUK},     {"et", SL::Estonian},         {"fil", SL::Filipino},
    {"fi", SL::Finnish},          {"fr", SL::French},           {"de", SL::German},
    {"el", SL::Greek},            {"he", SL::Hebrew},           {"hi", SL::Hindi},
    {"hu", SL::Hungarian},        {"id", SL::Indonesian},       {"it", SL::Italian},
    {"ja", SL::Japanese},         {"ko", SL::Korean},           {"lv", SL::Latvian},
    {"lt", SL::Lithuanian},       {"ms", SL::Malay},            {"no", SL::Norwegian},
    {"nb", SL::Norwegian},        {"pl", SL::Polish},           {"pt", SL::PortuguesePT},
    {"pt-PT", SL::PortuguesePT},  {"pt-BR", SL::PortugueseBR},  {"ro", SL::Romanian},
    {"sr", SL::Serbian},          {"sk", SL::Slovak},           {"sl", SL::Slovenian},
    {"es", SL::Spanish},          {"sv", SL::Swedish},          {"th", SL::Thai},
    {"tr", SL::Turkish},          {"uk", SL::Ukrainian},        {"vi", SL::Vietnamese},
}};

namespace {

// The member name goes to the log, while the language string is what the localization is asked
// for, so editing the latter changes which language gets selected.
struct Names {
    std::string_view member;
    std::string_view language;
};

// Row n belongs to the enum member with value n: EnglishUK is 11, so it stands in the twelfth row.
constexpr std::array<Names, 42> kNames{{
    {"EnglishUS", "English (United States)"}, {"Russian", "Russian"},
    {"Arabic", "Arabic"},                     {"Bulgarian", "Bulgarian"},
    {"Catalan", "Catalan"},                   {"ChineseSimplified", "Chinese (Simplified)"},
    {"ChineseTraditional", "Chinese (Traditional)"},
    {"Croatian", "Croatian"},                 {"Czech", "Czech"},
    {"Danish", "Danish"},                     {"Dutch", "Dutch"},
    {"EnglishUK", "English (United Kingdom)"}, {"Estonian", "Estonian"},
    {"Filipino", "Filipino"},                 {"Finnish", "Finnish"},
    {"French", "French"},                     {"German", "German"},
    {"Greek", "Greek"},                       {"Hebrew", "Hebrew"},
    {"Hindi", "Hindi"},                       {"Hungarian", "Hungarian"},
    {"Indonesian", "Indonesian"},             {"Italian", "Italian"},
    {"Japanese", "Japanese"},                 {"Korean", "Korean"},
    {"Latvian", "Latvian"},                   {"Lithuanian", "Lithuanian"},
    {"Malay", "Malay"},                       {"Norwegian", "Norwegian"},
    {"Polish", "Polish"},                     {"PortuguesePT", "Portuguese (Portugal)"},
    {"PortugueseBR", "Portuguese (Brazil)"},  {"Romanian", "Romanian"},
    {"Serbian", "Serbian"},                   {"Slovak", "Slovak"},
    {"Slovenian", "Slovenian"},               {"Spanish", "Spanish"},
    {"Swedish", "Swedish"},                   {"Thai", "Thai"},
    {"Turkish", "Turkish"},                   {"Ukrainian", "Ukrainian"},
    {"Vietnamese", "Vietnamese"},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal would otherwise read past the end of a
    // shorter b. The unsigned char parameters keep std::tolower from receiving a negative value,
    // which is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// How well a key fits a tag, by subtags: 0 no fit, 1 the language alone, 2 the language with
// the key's script or region. Substrings of the whole tag do not count, so "en-CA" is not
// Catalan and "es-AR" not Arabic.
int Fit(const engine::Culture& key, const engine::Culture& tag) {
    if (!SameIgnoringCase(key.language, tag.language)) return 0;
    // A key with a script demands that script, so a tag parsed without one fits neither "zh-Hans"
    // nor "zh-Hant".
    if (!key.script.empty()) return SameIgnoringCase(key.script, tag.script) ? 2 : 0;
    if (!key.region.empty()) return SameIgnoringCase(key.region, tag.region) ? 2 : 0;
    // The key names a language alone, so any script or region in the tag is accepted: "es-MX" fits
    // "es" with 1.
    return 1;
}

}  // namespace

LocaleHelper::SupportedLanguage LocaleHelper::GetSupportedLanguage() {
    const std::string tag = PreferredLanguageTag();
    engine::Log::Message("!!!MyNativeBindings.GetPrefferedLanguage(): " + tag);
    const auto culture = engine::Culture::FromTag(tag);
    if (culture.IsInvariant()) return SL::EnglishUS;
    // The closest key wins, the earlier one among equals: "pt-BR" beats "pt".
    const LanguageKey* best = nullptr;
    int bestFit = 0;
    // For "pt-BR" the key "pt" scores 1 and is kept, "pt-PT" scores 0, and "pt-BR" scores 2 and
    // replaces it.
    for (const auto& entry : languageMapping) {
        int fit = Fit(engine::Culture::FromTag(entry.key), culture);
        if (fit > bestFit) {
            best = &entry;
            bestFit = fit;
        }
    }
    // Reached by "en-CA", for example: "en-US" and "en-GB" both name another region and score 0,
    // and there is no plain "en" key.
    if (best == nullptr) return SL::EnglishUS;
    engine::Log::Message("key: " + std::string(best->key) + " : " + tag);
    return best->language;
}

std::string_view LocaleHelper::MemberName(SupportedLanguage language) {
    auto index = static_cast<int>(language);
    // The index is checked on both sides because a cast can put any integer into the enum; outside
    // the table the result is an empty view.
    return index >= 0 && index < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(index)].member
                                                                 : std::string_view();
}

std::string LocaleHelper::GetLanguageName(SupportedLanguage language) {
    auto index = static_cast<int>(language);
    // The bound 41 is the last index of kNames and has to grow with the table, or an added
    // language would be named as English (United States).
    if (index < 1 || index > 41) return std::string(kNames[0].language);
    return std::string(kNames[static_cast<size_t>(index)].language);
}

void LocaleHelper::SetLocLocalizationLanguage(SupportedLanguage language) {
    engine::Localization::SetCurrent(GetLanguageName(language));
    // Logs what the localization reports as current, not the name that was requested.
    engine::Log::Message(engine::Localization::Current());
}

void LocaleHelper::Start() {
    auto language = GetSupportedLanguage();
    engine::Log::Message("!!!Language Detected: " + std::string(MemberName(language)));
    SetLocLocalizationLanguage(language);
}

}  // namespace frame
