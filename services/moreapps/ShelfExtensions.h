#pragma once
#include <string>
#include <utility>
#include <vector>

namespace services {

// How the catalogue server names languages in its addresses.
class ShelfExtensions {
public:
    // Looked up in this order; the first key contained in the code wins.
    static const std::vector<std::pair<std::string, std::string>> LanguageCodeMap;

    // The language part of a metadata address; the code itself when no key matches.
    static std::string GetLanguage(const std::string& languageShortCode);
};

}  // namespace services
