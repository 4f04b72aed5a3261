/*
 * Describes a drag without naming the class behind it: calls that drive it, events that report its
 * stages and settings that shape it.
 */
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace world {

// The drag protocol of one object. Every event passes the handler itself.
class ICustomDragHandler {
public:
    using DragEvent = engine::Event<ICustomDragHandler&>;
    virtual ~ICustomDragHandler() = default;

    // The events are returned by non-const reference, so a caller can add and remove listeners.
    virtual DragEvent& OnDown() = 0;
    virtual DragEvent& DragStarted() = 0;
    virtual DragEvent& DragInProcess() = 0;
    virtual DragEvent& OnUp() = 0;
    virtual DragEvent& DragEnded() = 0;
    virtual DragEvent& OnClick() = 0;
    virtual bool CanMoveOverShelf() const = 0;
    virtual void SetCanMoveOverShelf(bool value) = 0;
    virtual bool DragBehaviour() const = 0;
    virtual void SetDragBehaviour(bool value) = 0;
    virtual int CurrentTouchId() const = 0;
    virtual engine::Vector2 LastInertia() const = 0;
    // Drag() takes no finger id, so an implementation has to keep the one given here.
    virtual void DragBegin(int fingerId, bool forced) = 0;
    virtual void Drag() = 0;
    virtual void DragEnd(int fingerId, bool forced) = 0;
    virtual void Click() = 0;
    virtual void SetClickPosition(engine::Vector2 offset) = 0;
};

}  // namespace world
