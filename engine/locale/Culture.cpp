/*
 * Splits a normalised language tag into its parts and maps it to a three-letter code and to the
 * game's own language name. FromTag leaves all parsing of raw input to SystemLocale::TagFrom and
 * relies on the shape of its result. LanguageNameOf then settles Chinese and Brazilian Portuguese
 * by script and region before it turns to the constant table, which both functions share.
 */
#include "engine/locale/Culture.h"

#include "engine/io/SystemLocale.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// A row with an empty name still supplies the three-letter code; LanguageNameOf treats it as
// unknown.
struct LanguageRow {
    std::string_view code;
    std::string_view threeLetter;
    std::string_view name;  // empty: no language name of the game
};

// Old codes ("iw", "in") are still sent by some systems.
constexpr std::array kLanguages{
    LanguageRow{"ar", "ara", "Arabic"},      LanguageRow{"bg", "bul", "Bulgarian"},
    LanguageRow{"bs", "bos", ""},            LanguageRow{"ca", "cat", "Catalan"},
    LanguageRow{"cs", "ces", "Czech"},       LanguageRow{"da", "dan", "Danish"},
    LanguageRow{"de", "deu", "German"},      LanguageRow{"el", "ell", "Greek"},
    LanguageRow{"en", "eng", "English"},     LanguageRow{"es", "spa", "Spanish"},
    LanguageRow{"et", "est", "Estonian"},    LanguageRow{"fi", "fin", "Finnish"},
    LanguageRow{"fil", "fil", "Filipino"},   LanguageRow{"fr", "fra", "French"},
    LanguageRow{"he", "heb", "Hebrew"},      LanguageRow{"iw", "heb", "Hebrew"},
    LanguageRow{"hi", "hin", "Hindi"},       LanguageRow{"hr", "hrv", "Croatian"},
    LanguageRow{"hu", "hun", "Hungarian"},   LanguageRow{"id", "ind", "Indonesian"},
    LanguageRow{"in", "ind", "Indonesian"},  LanguageRow{"it", "ita", "Italian"},
    LanguageRow{"ja", "jpn", "Japanese"},    LanguageRow{"ko", "kor", "Korean"},
    LanguageRow{"lt", "lit", "Lithuanian"},  LanguageRow{"lv", "lav", "Latvian"},
    LanguageRow{"ml", "mal", "Malayalam"},   LanguageRow{"ms", "msa", "Malay"},
    LanguageRow{"nb", "nob", "Norwegian"},   LanguageRow{"ne", "nep", ""},
    LanguageRow{"nl", "nld", "Dutch"},       LanguageRow{"nn", "nno", "Norwegian"},
    LanguageRow{"no", "nor", "Norwegian"},   LanguageRow{"pl", "pol", "Polish"},
    LanguageRow{"pt", "por", "Portuguese"},  LanguageRow{"ro", "ron", "Romanian"},
    LanguageRow{"ru", "rus", "Russian"},     LanguageRow{"sh", "hbs", "SerboCroatian"},
    LanguageRow{"sk", "slk", "Slovak"},      LanguageRow{"sl", "slv", "Slovenian"},
    LanguageRow{"sr", "srp", "Serbian"},     LanguageRow{"sv", "swe", "Swedish"},
    LanguageRow{"th", "tha", "Thai"},        LanguageRow{"tl", "tgl", "Tagalog"},
    LanguageRow{"tr", "tur", "Turkish"},     LanguageRow{"uk", "ukr", "Ukrainian"},
    LanguageRow{"vi", "vie", "Vietnamese"},  LanguageRow{"zh", "zho", "Chinese (Simplified)"},
};

// Matches the exact lower-case code, which is how TagFrom writes the language. The pointer leads
// into the constant table and stays valid; null means no row.
const LanguageRow* FindRow(std::string_view code) {
    for (const auto& row : kLanguages)
        if (row.code == code) return &row;
    return nullptr;
}

// Returns the piece starting at from and moves from past the next hyphen, or to the end of the
// tag. For "sr-Latn-RS", from goes 0, 3, 8, 10 while the pieces are "sr", "Latn" and "RS".
std::string_view Field(std::string_view tag, size_t& from) {
    auto cut = tag.find('-', from);
    auto field = tag.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from);
    from = cut == std::string_view::npos ? tag.size() : cut + 1;
    return field;
}

}  // namespace

Culture Culture::FromTag(std::string_view tag) {
    Culture culture;
    culture.name = SystemLocale::TagFrom(tag);
    if (culture.name.empty()) {
        culture.threeLetterName = "ivl";
        return culture;
    }
    // The normalised tag is language[-Script][-REGION].
    size_t at = 0;
    culture.language = std::string(Field(culture.name, at));
    // Length alone tells the parts apart, because TagFrom lets through only four-letter scripts
    // and regions of two letters or three digits.
    while (at < culture.name.size()) {
        auto field = Field(culture.name, at);
        (field.size() == 4 ? culture.script : culture.region) = std::string(field);
    }
    // A three-letter language without a row stands for itself, while a two-letter one without a
    // row leaves threeLetterName empty.
    if (const auto* row = FindRow(culture.language)) culture.threeLetterName = std::string(row->threeLetter);
    else if (culture.language.size() == 3) culture.threeLetterName = culture.language;
    return culture;
}

std::string LanguageNameOf(const Culture& culture) {
    if (culture.IsInvariant()) return std::string(kUnknownLanguage);
    const std::string& r = culture.region;
    if (culture.language == "zh") {
        // A given script overrules the region: "zh-Hans-HK" is simplified, but "zh-HK" without a
        // script is traditional.
        bool traditional = culture.script == "Hant" || (culture.script.empty() && (r == "TW" || r == "HK" || r == "MO"));
        return traditional ? "Chinese (Traditional)" : "Chinese (Simplified)";
    }
    // Must come before the table lookup, whose "pt" row would answer "Portuguese" for Brazil too.
    if (culture.language == "pt" && r == "BR") return "Portuguese (Brazil)";
    const auto* row = FindRow(culture.language);
    // "bs" and "ne" have rows without a name and end here, like languages with no row.
    if (row == nullptr || row->name.empty()) return std::string(kUnknownLanguage);
    return std::string(row->name);
}

}  // namespace engine
