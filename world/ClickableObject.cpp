/*
 * Keeps the press state of a tap target, so one press yields at most one click.
 */
#include "world/ClickableObject.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(ClickableObject, "Sandbox.Gameplay.ClickableObject") {}

void ClickableObject::OnPointerDown(int fingerId, bool) {
    // A second finger cannot take over a held press.
    if (_isHold) return;
    _currentTouchId = fingerId;
    _isHold = true;
}

void ClickableObject::OnPointerUp(int) {
    if (Release()) OnClick();
}

bool ClickableObject::Release() {
    bool held = _isHold;
    _isHold = false;
    return held;
}

}  // namespace world
