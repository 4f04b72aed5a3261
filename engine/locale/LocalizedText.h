#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// The localizing half of a text on screen: a text term and a font term whose texts it hands
// to Apply (or to onApply) when it is enabled, whenever the language changes while it is
// enabled, and when asked. Text components derive from it or set onApply.
class LocalizedText : public Component {
public:
    using Applier = std::function<void(const std::string& text, const std::string& fontName)>;

    const std::string& Term() const { return term_; }
    void SetTerm(std::string term) { term_ = std::move(term); }
    const std::string& FontTerm() const { return fontTerm_; }
    void SetFontTerm(std::string term) { fontTerm_ = std::move(term); }

    // Localize when enabled (on by default). Off, the text stays as it is until Localize.
    bool localizeOnEnable = true;
    // Every localization applies, even when text and font are what was applied last.
    bool forceLocalize = false;
    Applier onApply;

    // Localizes now. Unless forced (here or by forceLocalize), nothing is applied when the
    // text and font are those applied last. An empty term leaves the component alone.
    void Localize(bool force = false);

    // What was applied last.
    const std::string& Text() const { return text_; }
    const std::string& FontName() const { return fontName_; }
    int ApplyCount() const { return applyCount_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // fontName is empty when there is no font term or it has no text: keep the current font.
    virtual void Apply(const std::string& text, const std::string& fontName);

private:
    std::string term_;
    std::string fontTerm_;
    std::string text_;
    std::string fontName_;
    int applyCount_ = 0;
    EventToken subscription_ = 0;
};

}  // namespace engine
