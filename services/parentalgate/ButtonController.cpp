/*
 * Pointer down and pointer up both go through Tint, which sets the colour of a label found beneath
 * the key's object.
 */
#include "services/parentalgate/ButtonController.h"

#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"

namespace services {

void ButtonController::OnPointerDown(const engine::PointerEvent&) { Tint(kPressed); }
void ButtonController::OnPointerUp(const engine::PointerEvent&) { Tint(kReleased); }

void ButtonController::Tint(engine::Color color) {
    // A key without a label is left as it is.
    if (auto label = object().GetComponentInChildren<engine::Label>(true)) label->SetColor(color);
}

ENGINE_REGISTER(ButtonController, "Services.ButtonController") {}

}  // namespace services
