/*
 * Turns clicks on a slot into an event and lets the slot's image switch its raycasts on and off,
 * while presses are also sent up the hierarchy.
 */
#include "shelf/ClickHandler.h"

#include "engine/ui/EventDispatch.h"
#include "engine/scene/Reflection.h"

namespace shelf {

ENGINE_REGISTER(ClickHandler, "Gameplay.UI.BottomShelf.ClickHandler") { t.Field("_raycastItem", &ClickHandler::_raycastItem); }

void ClickHandler::ToggleRayCastValue(bool value) {
    if (_raycastItem) _raycastItem->SetRaycastTarget(value);
}

void ClickHandler::OnPointerDown(const engine::PointerEvent& e) {
    engine::Transform parent = transform().Parent();
    if (!parent) return;
    // The search starts at the parent, since starting here would find this same handler again.
    engine::EventDispatch::ExecuteUp<engine::IPointerDownHandler>(parent.object(),
                                                                  [&](engine::IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void ClickHandler::OnPointerClick(const engine::PointerEvent&) { _clicked.Invoke(); }

}  // namespace shelf
