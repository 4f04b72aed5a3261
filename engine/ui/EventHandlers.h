#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

// Interfaces a component implements to receive the event system's events. Pointer events go
// to the first object, from the hit object up through its parents, that has an enabled
// handler; every such handler on that object gets it.
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
};

class IPointerEnterHandler : public virtual IEventHandler {
public:
    virtual void OnPointerEnter(const PointerEvent& e) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
public:
    virtual void OnPointerExit(const PointerEvent& e) = 0;
};
class IPointerDownHandler : public virtual IEventHandler {
public:
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
public:
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};
// A press and release on the same object, with no drag in between.
class IPointerClickHandler : public virtual IEventHandler {
public:
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};
// The press landed on a drag handler; the drag starts once the pointer passes the threshold.
class IInitializePotentialDragHandler : public virtual IEventHandler {
public:
    virtual void OnInitializePotentialDrag(const PointerEvent& e) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
public:
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
};
class IDragHandler : public virtual IEventHandler {
public:
    virtual void OnDrag(const PointerEvent& e) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
public:
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};
// A drag released over this object.
class IDropHandler : public virtual IEventHandler {
public:
    virtual void OnDrop(const PointerEvent& e) = 0;
};
class ISelectHandler : public virtual IEventHandler {
public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventHandler {
public:
    virtual void OnDeselect() = 0;
};

}  // namespace engine
