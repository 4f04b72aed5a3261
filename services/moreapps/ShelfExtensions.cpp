/*
 * Translates a language code into the catalogue server's name for it by a first-match substring
 * search.
 */
#include "services/moreapps/ShelfExtensions.h"

namespace services {

// The regional zh keys must stay ahead of plain zh, or zh-CN would give zh-Hant.
const std::vector<std::pair<std::string, std::string>> ShelfExtensions::LanguageCodeMap{
    {"zh-CN", "zh-Hans"}, {"zh-TW", "zh-Hant"}, {"zh", "zh-Hant"}, {"fr", "fr"},
    {"nl", "nl"},         {"he", "iw"},         {"iw", "iw"},      {"tl", "fil"},
};

std::string ShelfExtensions::GetLanguage(const std::string& languageShortCode) {
    for (const auto& [key, value] : LanguageCodeMap)
        if (languageShortCode.find(key) != std::string::npos) return value;
    return languageShortCode;
}

}  // namespace services
