/*
 * Tracks the finger that began a touch last and raises a cancel for the one it replaces.
 * ProcessTouches scans for new touches and hands them to TouchCancel, which raises the event and
 * then stores the new finger.
 */
#include "world/input/RecentTouchOnlyInput.h"

#include "engine/scene/Reflection.h"

namespace world::input {

ENGINE_REGISTER(RecentTouchOnlyInput, "RecentTouchOnly.RecentTouchOnlyInput") {
    t.Field("_cancelTouchIfNextInteractable", &RecentTouchOnlyInput::_cancelTouchIfNextInteractable);
}

void RecentTouchOnlyInput::OnCreate() { _eventSystem = GetComponent<engine::EventSystem>(); }

void RecentTouchOnlyInput::ProcessTouches() {
    const auto& touches = engine::Input::Touches();
    for (size_t i = 0; i < touches.size(); ++i) {
        const engine::Touch& touch = touches[i];
        if (touch.phase != engine::TouchPhase::Began) continue;
        if (!_cancelTouchIfNextInteractable) {
            TouchCancel(touch);
            // With the option off, the first new touch in the list takes over and the rest are
            // passed by: if fingers 3 and 4 begin together in that order, 3 is kept. With it on,
            // each new touch that hits something takes over in turn, so 4 would win.
            return;
        }
        if (IsTouchOnRaycast(touch)) TouchCancel(touch);
    }
}

void RecentTouchOnlyInput::TouchCancel(const engine::Touch& touch) {
    int newFinger = touch.fingerId;
    // With finger 0 stored and still down, a touch by finger 1 cancels 0 and stores 1. If 0 has
    // already gone, 1 is stored without a cancel.
    if (const engine::Touch* previous = engine::Input::FindTouch(_mostRecentTouchFingerId);
        previous && _mostRecentTouchFingerId != newFinger) {
        engine::Touch copy = *previous;
        _onTouchCancel.Invoke(copy);
    }
    // Stored after the event, so listeners still see the old finger as the most recent.
    _mostRecentTouchFingerId = newFinger;
}

engine::Touch RecentTouchOnlyInput::GetTouchByFingerId(int fingerId) const {
    if (const engine::Touch* touch = engine::Input::FindTouch(fingerId)) return *touch;
    engine::Touch blank;
    blank.fingerId = -1;
    return blank;
}

bool RecentTouchOnlyInput::IsTouchOnRaycast(const engine::Touch& touch) {
    if (!_eventSystem) _eventSystem = GetComponent<engine::EventSystem>();
    return _eventSystem && !_eventSystem->RaycastAll(touch.position).empty();
}

}  // namespace world::input
