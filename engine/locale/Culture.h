#pragma once
#include <string>
#include <string_view>

namespace engine {

// A culture as the platform names it: "ru-RU", "sr-Latn-RS", or the invariant culture "".
struct Culture {
    std::string name;             // the tag, cased as usual; empty for the invariant culture
    std::string language;         // "ru"
    std::string script;           // "Latn", often empty
    std::string region;           // "RU", often empty
    std::string threeLetterName;  // ISO 639-2 of the language ("rus", "fil"); "ivl" when invariant

    bool IsInvariant() const { return name.empty(); }

    // A tag or a POSIX locale name ("ru_RU.UTF-8"); anything unreadable gives the invariant culture.
    static Culture FromTag(std::string_view tag);
};

// The language name a culture speaks, in the names the game uses: "English" for every
// English culture, "Portuguese (Brazil)", "Chinese (Traditional)" for the Hant script and for
// TW, HK and MO, "SerboCroatian" for "sh", and "Unknown" for the invariant culture and for
// any language the game has no name for.
std::string LanguageNameOf(const Culture& culture);

inline constexpr std::string_view kUnknownLanguage = "Unknown";

}  // namespace engine
