#pragma once
#include "engine/core/Component.h"
#include "world/ICustomDragHandler.h"

namespace objects::props {

// Keeps a prop's taps apart from drags: a tap counts only while the prop itself is not being
// dragged and the finger is not on a draggable object or another tap target.
class TapGuard {
public:
    TapGuard() = default;
    // Watched handlers point at this guard: it stays where its prop put it.
    TapGuard(const TapGuard&) = delete;
    TapGuard& operator=(const TapGuard&) = delete;

    // Follows the prop's own drag handler; the handlers die with owner.
    void Watch(world::ICustomDragHandler& drag, const engine::Component* owner);
    void SetDragging(bool isDragging) { _isDragging = isDragging; }
    bool IsDragging() const { return _isDragging; }
    bool Allows() const;

private:
    bool _isDragging = false;
};

}  // namespace objects::props
