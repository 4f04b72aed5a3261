#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// What a pointer (a finger) is doing, kept by the input module per pointer id from its press
// to its release and handed to every pointer handler.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;
    RaycastResult currentRaycast;  // what lies under the pointer now
    RaycastResult pressRaycast;    // what lay under it at the press

    Object pointerEnter;     // the object the pointer is over
    Object pointerPress;     // the object that took the press (down or click handler)
    Object rawPointerPress;  // the object hit at the press
    Object pointerDrag;      // the object that takes the drag
    Object lastPress;
    std::vector<Object> hovered;

    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;     // unscaled seconds
    bool dragging = false;
    // A handler of the potential drag may switch the threshold off (drag from the first move).
    mutable bool useDragThreshold = true;
    // A handler may mark the event as used.
    mutable bool used = false;

    // The object under the pointer.
    Object HitObject() const { return currentRaycast.object; }
    bool IsPointerMoving() const { return delta.SqrLength() > 0; }
    void Use() const { used = true; }
};

}  // namespace engine
