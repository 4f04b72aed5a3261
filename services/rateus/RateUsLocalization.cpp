/*
 * Picks the store dialog's texts for the current language from the loaded table and puts the app's
 * and the store's names into them. The public getters all go through Current, which asks for the
 * table and the language code on each call, so a changed language shows at the next call. Built-in
 * English texts stand in when the table cannot be loaded.
 */
#include "services/rateus/RateUsLocalization.h"

#include "engine/locale/Localization.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"

namespace services {

namespace {

const RateUsLocalization::Texts kEnglish{"en", "Enjoying the #?", "Please rate it on the $.", "Rate Now", "No, thanks"};

std::string ReplaceAll(std::string text, char placeholder, const std::string& with) {
    // The search goes on behind the inserted text, so a name that itself holds the placeholder
    // cannot loop: "#!" with "A#" becomes "A#!" and stops.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + with.size()))
        text.replace(at, 1, with);
    return text;
}

}  // namespace

RateUsLocalization::Texts RateUsLocalization::Current() {
    auto table = engine::Assets::Load<RateUsLocalization>(kAssetPath);
    if (!table) return kEnglish;
    const std::string code = engine::Localization::CurrentCode();
    const Texts* english = nullptr;
    for (const Texts& t : table->texts) {
        if (t.code == code) return t;
        // Only remembered, since the wanted code may still follow.
        if (t.code == "en") english = &t;
    }
    // The table's own English row goes before the built-in one.
    return english ? *english : kEnglish;
}

std::string RateUsLocalization::GetDefaultLanguageRateUsTitle() {
    return ReplaceAll(Current().rateMeTitle, '#', engine::Localization::AppName(engine::Localization::CurrentCode()));
}

std::string RateUsLocalization::GetDefaultLanguageRateUsDescription() {
    return ReplaceAll(Current().rateMeDescription, '$', "Amazon");
}

std::string RateUsLocalization::GetDefaultLanguageRateUsNow() { return Current().rateMeNow; }

std::string RateUsLocalization::GetDefaultLanguageRateUsLater() { return Current().rateMeLater; }

ENGINE_REGISTER(RateUsLocalization::Texts, "Services.RateUsLocalization.Texts") {
    t.Field("code", &RateUsLocalization::Texts::code);
    t.Field("rateMeTitle", &RateUsLocalization::Texts::rateMeTitle);
    t.Field("rateMeDescription", &RateUsLocalization::Texts::rateMeDescription);
    t.Field("rateMeNow", &RateUsLocalization::Texts::rateMeNow);
    t.Field("rateMeLater", &RateUsLocalization::Texts::rateMeLater);
}

ENGINE_REGISTER(RateUsLocalization, "Services.RateUsLocalization") {
    t.Field("texts", &RateUsLocalization::texts);
}

}  // namespace services
