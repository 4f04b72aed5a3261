#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace frame {

// Applies a language picked from the device's preferred tag when it starts.
class LocaleHelper : public engine::Component {
    ENGINE_REFLECT(LocaleHelper);

public:
    enum class SupportedLanguage {
        EnglishUS = 0, Russian, Arabic, Bulgarian, Catalan, ChineseSimplified, ChineseTraditional,
        Croatian, Czech, Danish, Dutch, EnglishUK, Estonian, Filipino, Finnish, French, German, Greek,
        Hebrew, Hindi, Hungarian, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Malay,
        Norwegian, Polish, PortuguesePT, PortugueseBR, Romanian, Serbian, Slovak, Slovenian, Spanish,
        Swedish, Thai, Turkish, Ukrainian, Vietnamese,
    };

    struct LanguageKey {
        std::string_view key;  // a language, optionally with a script or a region
        SupportedLanguage language;
    };
    static const std::array<LanguageKey, 44> languageMapping;

    static SupportedLanguage GetSupportedLanguage();
    // "English (United States)" for EnglishUS and for any value outside 1 to 41.
    static std::string GetLanguageName(SupportedLanguage language);
    static void SetLocLocalizationLanguage(SupportedLanguage language);
    // The member's own name ("PortugueseBR").
    static std::string_view MemberName(SupportedLanguage language);

    void Start() override;
};

}  // namespace frame
