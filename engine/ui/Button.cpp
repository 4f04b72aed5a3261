/*
 * A pointer click and a call to Press share one gate, so listeners run only while the button is
 * active, enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(Button, "Engine.UI.Button") {
    t.Base<Selectable>();
    t.Field("onClick", &Button::onClick_);
    t.Method("Press", &Button::Press);
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

}  // namespace engine
