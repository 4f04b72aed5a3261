/*
 * Follows a drag through its start and end events and refuses taps meanwhile; without a
 * ClickController only that flag decides.
 */
#include "objects/props/TapGuard.h"

#include "world/ClickController.h"

namespace objects::props {

void TapGuard::Watch(world::ICustomDragHandler& drag, const engine::Component* owner) {
    // The callbacks keep a bare this, so the guard must live as long as owner.
    drag.DragStarted().Add([this](world::ICustomDragHandler&) { _isDragging = true; }, owner);
    drag.DragEnded().Add([this](world::ICustomDragHandler&) { _isDragging = false; }, owner);
}

bool TapGuard::Allows() const {
    if (_isDragging) return false;
    auto click = world::ClickController::Instance();
    return !(click && click->IsClickDraggableObject());
}

}  // namespace objects::props
