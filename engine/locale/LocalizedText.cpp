/*
 * Looks up a text and a font by term and hands them to Apply when forced or when they differ from
 * the last ones applied. Disabling ends the subscription to language changes, so a change made
 * while disabled shows at the next enable, if localizeOnEnable is set.
 */
#include "engine/locale/LocalizedText.h"

#include "engine/locale/Localization.h"

namespace engine {

void LocalizedText::Localize(bool force) {
    if (term_.empty()) return;
    std::string text = Localization::Get(term_);
    std::string font = fontTerm_.empty() ? std::string() : Localization::Find(fontTerm_).value_or(std::string());
    // The count lets the first result through even when text and font are both empty.
    if (!force && !forceLocalize && applyCount_ > 0 && text == text_ && font == fontName_) return;
    text_ = std::move(text);
    fontName_ = std::move(font);
    ++applyCount_;
    Apply(text_, fontName_);
}

void LocalizedText::Apply(const std::string& text, const std::string& fontName) {
    if (onApply) onApply(text, fontName);
}

void LocalizedText::OnEnable() {
    if (subscription_ == 0) {
        // Held weakly: the language may change after this component is gone.
        subscription_ = Localization::LanguageChanged().Add([self = Ref<LocalizedText>(this)](const std::string&) {
            if (auto* text = self.Get(); text && text->IsActiveAndEnabled()) text->Localize();
        });
    }
    if (localizeOnEnable) Localize();
}

void LocalizedText::OnDisable() {
    Localization::LanguageChanged().Remove(subscription_);
    subscription_ = 0;
}

}  // namespace engine
