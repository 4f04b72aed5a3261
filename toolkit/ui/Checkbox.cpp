/*
 * Passes a state change on to its state button, then colours the background to match. The button
 * alone holds the state, and the checkbox reads it back.
 */
#include "toolkit/ui/Checkbox.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/UiImage.h"

namespace toolkit {

ENGINE_REGISTER(Checkbox, "WendaKolpUtils.WKToolkitUIElements.UIKit.Checkbox") {
    t.Field("_background", &Checkbox::_background);
    t.Field("_color", &Checkbox::_color);
    t.Field("_pressedColor", &Checkbox::_pressedColor);
    t.Field("StateButton", &Checkbox::stateButton_);
    t.Method("ChangeState", &Checkbox::ChangeState);
}

void Checkbox::ChangeState() {
    if (!stateButton_) {
        engine::Log::Warning("Checkbox on " + object().Name() + " has no state button");
        return;
    }
    stateButton_->ChangeState();
    // This must follow the button's ChangeState, or the background would show the previous state.
    // The background is optional.
    if (_background) _background->SetColor(stateButton_->IsPressedState() ? _pressedColor : _color);
}

}  // namespace toolkit
