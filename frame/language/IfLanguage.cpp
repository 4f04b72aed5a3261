/*
 * Maps the installed culture to a language name and makes that the localization's current
 * language. The lookup goes from specific to general: the full culture name, then language plus
 * region, then the language alone, and finally English. Both tables are compile-time arrays
 * searched from the front, and the result depends only on the culture tag.
 */
#include "frame/language/IfLanguage.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/locale/Culture.h"
#include "engine/locale/Localization.h"

namespace frame {
namespace {

using Row = std::pair<std::string_view, std::string_view>;

// Keys are compared exactly, case included, so they must be spelled the way Culture::FromTag
// writes names. The row count is written out by hand: a row beyond it fails to compile, while a
// count that is too high leaves empty rows at the end.
constexpr std::array<Row, 45> kCultureNames{{
    {"ar-AE", "Arabic"},     {"ar-EG", "Arabic"},
    {"ar-SA", "Arabic"},     {"bg-BG", "Bulgarian"},
    {"ca-ES", "Catalan"},    {"cs-CZ", "Czech"},
    {"da-DK", "Danish"},     {"de-DE", "German"},
    {"el-GR", "Greek"},      {"en-US", "English"},
    {"es-ES", "Spanish"},    {"et-EE", "Estonian"},
    {"fi-FI", "Finnish"},    {"fil-PH", "Filipino"},
    {"fr-FR", "French"},     {"he-IL", "Hebrew"},
    {"hi-IN", "Hindi"},      {"hr-HR", "Croatian"},
    {"hu-HU", "Hungarian"},  {"id-ID", "Indonesian"},
    {"it-IT", "Italian"},    {"ja-JP", "Japanese"},
    {"ko-KR", "Korean"},     {"lt-LT", "Lithuanian"},
    {"lv-LV", "Latvian"},    {"ml-IN", "Malayalam"},
    {"ms-MY", "Malay"},      {"nb-NO", "Norwegian"},
    {"ne-IN", "Hindi"},      {"nl-NL", "Dutch"},
    {"pl-PL", "Polish"},     {"pt-BR", "Portuguese (Brazil)"},
    {"pt-PT", "Portuguese"}, {"ro-RO", "Romanian"},
    {"ru-RU", "Russian"},    {"sk-SK", "Slovak"},
    {"sl-SI", "Slovenian"},  {"sr-Latn-RS", "Serbian"},
    {"sv-SE", "Swedish"},    {"th-TH", "Thai"},
    {"tr-TR", "Turkish"},    {"uk-UA", "Ukrainian"},
    {"vi-VN", "Vietnamese"}, {"zh-CN", "Chinese (Simplified)"},
    {"zh-HK", "Chinese (Traditional)"},
}};

// "en" is deliberately absent: English is the fall-through.
constexpr std::array<Row, 39> kLanguageCodes{{
    {"ar", "Arabic"},     {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},
    {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},      {"es", "Spanish"},
    {"et", "Estonian"},   {"fi", "Finnish"},    {"fr", "French"},     {"he", "Hebrew"},
    {"hi", "Hindi"},      {"hr", "Croatian"},   {"hu", "Hungarian"},  {"id", "Indonesian"},
    {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"},
    {"lv", "Latvian"},    {"ml", "Malayalam"},  {"ms", "Malay"},      {"nb", "Norwegian"},
    {"ne", "Hindi"},      {"nl", "Dutch"},      {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sr", "Serbian"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese (Traditional)"},
}};

constexpr std::string_view kDefaultLanguage = "English";

// The result points into the table passed in, so it stays valid for the tables here, which live as
// long as the process. Null means no row has the key.
template <size_t N>
const std::string_view* Find(const std::array<Row, N>& table, std::string_view key) {
    for (const auto& row : table)
        if (row.first == key) return &row.second;
    return nullptr;
}

// By subtags, never by a prefix of the whole name: a prefix reads "fil-XX" as Finnish and
// "kok-IN" as Korean.
std::string_view LanguageForCulture(std::string_view cultureName) {
    auto culture = engine::Culture::FromTag(cultureName);
    // A tag without a readable language has nothing to look up, so it skips both tables.
    if (culture.IsInvariant()) return kDefaultLanguage;
    // The full name goes first because a row may contain a script: "sr-Latn-RS" matches here,
    // while its language and region alone would give "sr-RS", which has no row.
    if (const auto* name = Find(kCultureNames, culture.name)) return *name;
    // The region still decides where the names tell regions apart ("zh-Hans-CN", "pt-Latn-BR").
    if (!culture.region.empty())
        if (const auto* name = Find(kCultureNames, culture.language + "-" + culture.region)) return *name;
    // Regions without a row end up here: "de-AT" gives German through "de", and "zh-TW" gives
    // Chinese (Traditional) through "zh". "fil-XX" has no row here either and falls through to
    // English.
    if (const auto* name = Find(kLanguageCodes, culture.language)) return *name;
    return kDefaultLanguage;
}

}  // namespace

void IfLanguage::SetupLanguage() {
    // The returned view points at table text or the default constant, not into the temporary
    // culture, which lives only until the end of this statement.
    engine::Localization::SetCurrent(LanguageForCulture(engine::Localization::InstalledCulture().name));
}

}  // namespace frame
