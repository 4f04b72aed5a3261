/*
 * Chooses between two authored anchors by IsVerticalPhone and sets the result on the label.
 * Without a label it warns and changes nothing.
 */
#include "toolkit/ui/TextAdjuster.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"

namespace toolkit {

ENGINE_REGISTER(TextAdjuster, "WendaKolpUtils.WKToolkitUIElements.UIKit.TextAdjuster") {
    t.Base<Adjuster>();
    t.Field("_textField", &TextAdjuster::_textField);
    t.Field("_baseAlignment", &TextAdjuster::_baseAlignment);
    t.Field("_alignment", &TextAdjuster::_alignment);
}

void TextAdjuster::UpdateLayout() {
    if (!_textField) {
        engine::Log::Warning("TextAdjuster on " + object().Name() + " has no label");
        return;
    }
    // Set afresh on each call, so a turned device gets the other anchor at the next UpdateLayout.
    _textField->SetAnchor(IsVerticalPhone() ? _alignment : _baseAlignment);
}

}  // namespace toolkit
