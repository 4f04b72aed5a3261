/*
 * Derives a short language code from a stored preference or the device's preferred tag, and turns
 * it into a folder name for localized resources. The chosen code isn't cached: each path lookup
 * runs through CurrentLanguage and GetShortCode again, so a code stored by SetShortCode counts
 * from the next call. SetShortCode writes only the preference and doesn't switch the
 * localization's current language.
 */
#include "frame/language/Locale.h"

#include <algorithm>
#include <cctype>

#include "engine/io/Preferences.h"
#include "engine/locale/Culture.h"
#include "engine/locale/Localization.h"
#include "frame/language/PreferredLanguage.h"

namespace frame {
namespace {

// The unsigned char parameter matters, because passing a negative char value to std::tolower is
// undefined behaviour.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The code of a tag by its subtags, never by substrings of the whole tag; a tag without a
// readable language gives English's code.
std::string ShortCodeOfTag(std::string_view tag) {
    auto culture = engine::Culture::FromTag(tag);
    if (culture.IsInvariant()) return "en";
    // Script or region is kept only where the table has a separate entry for it: "zh-Hant-TW"
    // becomes "zh-Hant" and "pt-BR" stays whole, while "pt-PT" shrinks to "pt" and "de-AT" to
    // "de".
    if (culture.language == "zh" && culture.script == "Hans") return "zh-Hans";
    if (culture.language == "zh" && culture.script == "Hant") return "zh-Hant";
    if (culture.language == "pt" && culture.region == "BR") return "pt-BR";
    return culture.language;
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& Locale::ShortCodeOfLanguage() {
    // Built on the first call, so it doesn't depend on the initialisation order of other statics.
    // Several codes may share a folder, as "iw" and "he" do, so a folder name doesn't lead back to
    // a single code.
    static const std::map<std::string, std::string, std::less<>> table{
        {"ar", "Arabic"},      {"bg", "Bulgarian"},          {"ca", "Catalan"},
        {"cs", "Czech"},       {"da", "Danish"},             {"nl", "Dutch"},
        {"en", "English"},     {"et", "Estonian"},           {"fil", "Fillipino"},
        {"fi", "Finnish"},     {"fr", "French"},             {"de", "German"},
        {"el", "Greek"},       {"iw", "Hebrew"},             {"he", "Hebrew"},
        {"hi", "Hindi"},       {"id", "Indonesian"},         {"in", "Indonesian"},
        {"it", "Italian"},     {"ja", "Japanese"},           {"ko", "Korean"},
        {"lv", "Latvian"},     {"lt", "Lithuanian"},         {"ms", "Malay"},
        {"nb", "Norwegian"},   {"pl", "Polish"},             {"pt", "Portuguese"},
        {"pt-BR", "Portuguese-Brazil"},                      {"ro", "Romanian"},
        {"ru", "Russian"},     {"hr", "Croatian"},           {"sk", "Slovak"},
        {"es", "Spanish"},     {"sv", "Swedish"},            {"sr", "Serbian"},
        {"th", "Thai"},        {"tr", "Turkish"},            {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},  {"zh", "Chinese-Simplified"}, {"zh-Hans", "Chinese-Simplified"},
        {"zh-Hant", "Chinese-Traditional"},                  {"hu", "Hungarian"},
    };
    return table;
}

std::string Locale::GetShortCode() {
    // A stored code is returned as written, without being shortened or checked against the table.
    if (engine::Preferences::HasKey(kShortCodeKey)) return engine::Preferences::GetString(kShortCodeKey);
    return ShortCodeOfTag(GetDeviceShortCode());
}

std::string Locale::CurrentLanguage() {
    const auto& table = ShortCodeOfLanguage();
    // The match is exact, case included: "pt-BR" gives "portuguese-brazil", but a stored "pt-br"
    // isn't found and gives "english".
    auto found = table.find(GetShortCode());
    return Lower(found == table.end() ? std::string(kDefaultLanguage) : found->second);
}

std::string Locale::GetDeviceShortCode() { return PreferredLanguageTag(); }

void Locale::SetShortCode(std::string_view code) { engine::Preferences::SetString(kShortCodeKey, code); }

std::string Locale::LocalizedPathForResources(std::string_view nameOfFile) {
    return engine::Localization::ResourcePath(nameOfFile, CurrentLanguage());
}

}  // namespace frame
