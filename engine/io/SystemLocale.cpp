/*
 * Reduces a POSIX locale name or a language tag to language[-Script][-REGION]. Tag picks one
 * environment value and hands it to TagFrom, which strips the modifier and codeset, splits the
 * rest and recases each part it accepts. Nothing is kept between calls, so a changed environment
 * shows at the next one.
 */
#include "engine/io/SystemLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

// Plain ASCII ranges, so the answer does not depend on the C locale in force.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllOf(std::string_view text, bool (*test)(char)) { return std::all_of(text.begin(), text.end(), test); }

std::string Cased(std::string_view text, bool upperFirst, bool upperRest) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // toupper and tolower are undefined for negative values, which a plain char may hold.
        auto c = static_cast<unsigned char>(text[i]);
        bool upper = i == 0 ? upperFirst : upperRest;
        out += static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

}  // namespace

std::string SystemLocale::TagFrom(std::string_view value) {
    // language[_territory][.codeset][@modifier]; only the modifiers that name a script matter.
    std::string_view modifier;
    // "sr_RS.UTF-8@latin" leaves modifier "latin" here, then loses ".UTF-8" and goes on as
    // "sr_RS".
    if (auto at = value.find('@'); at != std::string_view::npos) {
        modifier = value.substr(at + 1);
        value = value.substr(0, at);
    }
    if (auto dot = value.find('.'); dot != std::string_view::npos) value = value.substr(0, dot);

    std::vector<std::string_view> parts;
    while (true) {
        auto cut = value.find_first_of("_-");
        parts.push_back(value.substr(0, cut));
        if (cut == std::string_view::npos) break;
        value = value.substr(cut + 1);
    }
    std::string_view language = parts.front();
    // "C" is too short and "POSIX" too long, so both give the empty tag.
    if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsLetter)) return {};

    std::string script, region;
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        // A script counts only before the region: "zh-Hant-TW" keeps both, while "zh-TW-Hant"
        // stops after TW.
        if (part.size() == 4 && script.empty() && region.empty() && AllOf(part, IsLetter)) {
            script = Cased(part, true, false);
        } else if (region.empty() && ((part.size() == 2 && AllOf(part, IsLetter)) ||
                                      (part.size() == 3 && AllOf(part, IsDigit)))) {
            region = Cased(part, true, true);
        } else {
            break;  // variants and extensions say nothing about the language
        }
    }
    // A script written in the tag itself wins over the modifier.
    if (script.empty()) {
        if (modifier == "latin") script = "Latn";
        else if (modifier == "cyrillic") script = "Cyrl";
    }

    std::string tag = Cased(language, false, false);
    if (!script.empty()) tag.append("-").append(script);
    if (!region.empty()) tag.append("-").append(region);
    return tag;
}

std::string SystemLocale::Tag() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides even when its tag is empty: LC_ALL=C hides
        // LANG=de_DE.
        if (value != nullptr && *value != '\0') return TagFrom(value);
    }
    return {};
}

}  // namespace engine
