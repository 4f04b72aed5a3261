/*
 * Shows a localized text on the engine label that sits on the same object. Without a label it logs
 * a warning and skips the base class's Apply as well.
 */
#include "frame/language/LocalizedLabel.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"

namespace frame {

ENGINE_REGISTER(LocalizedLabel, "Frame.LocalizedLabel") {
    t.Property("term", &LocalizedLabel::TermValue, &LocalizedLabel::SetTermValue);
    t.Property("fontTerm", &LocalizedLabel::FontTermValue, &LocalizedLabel::SetFontTermValue);
    t.Field("localizeOnEnable", &LocalizedLabel::localizeOnEnable);
    t.Field("forceLocalize", &LocalizedLabel::forceLocalize);
}

void LocalizedLabel::Apply(const std::string& text, const std::string& fontName) {
    auto label = GetComponent<engine::Label>();
    if (!label) {
        engine::Log::Warning("LocalizedLabel on " + object().Name() + " has no label");
        return;
    }
    label->SetText(text);
    // An empty font name means no font was given, so the label keeps the one it has.
    if (!fontName.empty()) label->SetFont(fontName);
    LocalizedText::Apply(text, fontName);
}

}  // namespace frame
