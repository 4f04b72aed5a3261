/*
 * Writes a localized sentence on the label beside the component when it starts. The font is chosen
 * by language name and the text by language code, two separate queries to the localization
 * service. The text comes from a table asset, with a built-in English sentence behind it, so a
 * missing asset still leaves a readable title.
 */
#include "services/parentalgate/ParetalGateTitle.h"

#include <algorithm>
#include <cctype>

#include "engine/locale/Localization.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"

namespace services {

namespace {
constexpr const char* kEnglishTitle = "Solve the problem to continue";
}

void ParetalGateTitle::Start() {
    auto label = GetComponent<engine::Label>();
    if (!label) return;
    std::string language = engine::Localization::Current();
    // Lower-cased so "Thai" and "thai" both match; tolower needs an unsigned char, since a
    // negative value is undefined.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An empty font name keeps the label's own font.
    const std::string& font = language == "thai" ? fontThai : fontGeneral;
    if (!font.empty()) label->SetFont(font);
    label->SetText(GetDefaultLanguageQuitTitle());
}

std::string ParetalGateTitle::GetDefaultLanguageQuitTitle() {
    auto table = engine::Assets::Load<ParetalGateTitleTexts>(ParetalGateTitleTexts::kAssetPath);
    if (!table) return kEnglishTitle;
    const std::string code = engine::Localization::CurrentCode();
    std::string english = kEnglishTitle;
    // The current code wins wherever its row stands, so English is just remembered on the way.
    // With rows "en", "de", code "de" returns the second row; code "fr" runs to the end and
    // returns the "en" text.
    for (const auto& row : table->quitGameLocalization) {
        if (row.code == code) return row.text;
        if (row.code == "en") english = row.text;
    }
    return english;
}

ENGINE_REGISTER(ParetalGateTitleTexts::Row, "Services.ParetalGateTitleTexts.Row") {
    t.Field("code", &ParetalGateTitleTexts::Row::code);
    t.Field("text", &ParetalGateTitleTexts::Row::text);
}

ENGINE_REGISTER(ParetalGateTitleTexts, "Services.ParetalGateTitleTexts") {
    t.Field("quitGameLocalization", &ParetalGateTitleTexts::quitGameLocalization);
}

ENGINE_REGISTER(ParetalGateTitle, "Services.ParetalGateTitle") {
    t.Field("fontGeneral", &ParetalGateTitle::fontGeneral);
    t.Field("fontThai", &ParetalGateTitle::fontThai);
}

}  // namespace services
