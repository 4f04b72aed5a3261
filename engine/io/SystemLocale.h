#pragma once
#include <string>
#include <string_view>

namespace engine {

// The language of the user's session as a language tag ("de-DE", "sr-Latn-RS"), read from
// LC_ALL, then LC_MESSAGES, then LANG: the first one that is set and not empty decides.
// Empty for the C and POSIX locales, when nothing is set, or when the value cannot be read.
class SystemLocale {
public:
    static std::string Tag();
    // "ru_RU.UTF-8" -> "ru-RU", "sr_RS@latin" -> "sr-Latn-RS", "en-ca" -> "en-CA", "C" -> "".
    // Tags pass through with their letters cased as usual.
    static std::string TagFrom(std::string_view posixLocale);
};

}  // namespace engine
