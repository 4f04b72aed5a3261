/*
 * Turns touches into pointer events for the objects under them. Each touch updates a record kept
 * by finger id, is raycast, and then passes through press and release, hover and drag in that
 * order. The record carries the state between frames: who took the press, who may be dragged, what
 * is hovered and whether a click is still possible. Handlers receive the record itself, so the
 * order in which its fields change around each call matters.
 */
#include "engine/ui/PointerInputModule.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// The nearest object that is at or above both.
Object CommonRoot(Object a, Object b) {
    if (!a || !b) return {};
    for (Transform t = a.transform(); t; t = t.Parent())
        if (b.transform().IsChildOf(t)) return t.object();
    return {};
}

}  // namespace

PointerInputModule::PointerInputModule() = default;
PointerInputModule::~PointerInputModule() = default;

Ref<EventSystem> PointerInputModule::GetEventSystem() const { return object().GetComponent<EventSystem>(); }

const PointerEvent* PointerInputModule::FindPointer(int pointerId) const {
    for (const auto& p : pointers_)
        if (p->pointerId == pointerId) return p.get();
    return nullptr;
}

PointerEvent& PointerInputModule::GetPointer(int pointerId, bool& created) {
    for (auto& p : pointers_)
        if (p->pointerId == pointerId) {
            created = false;
            return *p;
        }
    created = true;
    auto p = std::make_unique<PointerEvent>();
    p->pointerId = pointerId;
    // Records are held by pointer, so a reference to one stays valid when the list grows and moves
    // its elements.
    pointers_.push_back(std::move(p));
    return *pointers_.back();
}

void PointerInputModule::RemovePointer(int pointerId) {
    std::erase_if(pointers_, [&](const std::unique_ptr<PointerEvent>& p) { return p->pointerId == pointerId; });
}

void PointerInputModule::Raycast(PointerEvent& e) {
    auto system = GetEventSystem();
    e.currentRaycast = system ? system->RaycastFirst(e.position) : RaycastResult{};
}

void PointerInputModule::ProcessTouch(const Touch& touch) {
    bool created = false;
    PointerEvent& e = GetPointer(touch.fingerId, created);
    e.used = false;
    // A finger without a record counts as pressed even if its Began phase was never seen, so each
    // record starts with a press.
    bool pressed = created || touch.phase == TouchPhase::Began;
    bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (created) e.position = touch.position;
    // Must be computed before the position is overwritten: from (100, 100) to (103, 104) the delta
    // is (3, 4). A press starts at zero, so it cannot count as movement.
    e.delta = pressed ? Vector2{} : touch.position - e.position;
    e.position = touch.position;
    // With no object under the pointer, the release below finds no click handler and so cannot
    // click.
    if (touch.phase == TouchPhase::Canceled) e.currentRaycast = {};
    else Raycast(e);
    ProcessPress(e, pressed, released);
    if (released) {
        // Drops the record that e refers to, so nothing may use e after this.
        RemovePointer(touch.fingerId);
        return;
    }
    ProcessMove(e);
    ProcessDrag(e);
}

void PointerInputModule::ReleaseVanished() {
    // The index advances only past records that stay; removing one shifts the next into its place.
    for (size_t i = 0; i < pointers_.size();) {
        PointerEvent& e = *pointers_[i];
        if (Input::FindTouch(e.pointerId)) {
            ++i;
            continue;
        }
        int id = e.pointerId;
        e.currentRaycast = {};
        e.delta = {};
        ProcessPress(e, false, true);
        RemovePointer(id);
    }
}

// Both flags can be set for one touch, in which case the press runs in full before the release.
void PointerInputModule::ProcessPress(PointerEvent& e, bool pressed, bool released) {
    Object current = e.currentRaycast.object;
    auto system = GetEventSystem();
    if (pressed) {
        e.eligibleForClick = true;
        e.delta = {};
        e.dragging = false;
        e.useDragThreshold = true;
        e.pressPosition = e.position;
        e.pressRaycast = e.currentRaycast;
        // Compares the select handler found for the hit, not the hit itself, so pressing a child
        // of the selected object keeps the selection.
        if (system && EventDispatch::FindHandler<ISelectHandler>(current) != system->Selected()) system->SetSelected({});
        if (e.pointerEnter != current) HandleEnterExit(e, current);
        Object pressedObject = EventDispatch::ExecuteUp<IPointerDownHandler>(
            current, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        if (!pressedObject) pressedObject = EventDispatch::FindHandler<IPointerClickHandler>(current);
        float now = Time::UnscaledSinceStart();
        if (pressedObject && pressedObject == e.lastPress && now - e.clickTime < kDoubleClickTime) ++e.clickCount;
        else e.clickCount = 1;
        e.clickTime = now;
        e.pointerPress = pressedObject;
        e.lastPress = pressedObject;
        e.rawPointerPress = current;
        // Only a candidate at this point: dragging stays false until ProcessDrag sees enough
        // movement.
        e.pointerDrag = EventDispatch::FindHandler<IDragHandler>(current);
        if (e.pointerDrag)
            EventDispatch::Execute<IInitializePotentialDragHandler>(
                e.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    }
    if (released) {
        EventDispatch::Execute<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        Object clickHandler = EventDispatch::FindHandler<IPointerClickHandler>(current);
        // ProcessDrag clears eligibleForClick, so a release after a drag takes the drop branch and
        // never clicks.
        if (e.pointerPress && e.pointerPress == clickHandler && e.eligibleForClick) {
            EventDispatch::Execute<IPointerClickHandler>(e.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        } else if (e.pointerDrag && e.dragging) {
            EventDispatch::ExecuteUp<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(e); });
        }
        e.eligibleForClick = false;
        e.pointerPress = {};
        e.rawPointerPress = {};
        // Runs after the drop, so the drop target is told before the dragged object hears that its
        // drag ended. The drag fields are cleared only afterwards, so both handlers still see
        // them.
        if (e.pointerDrag && e.dragging)
            EventDispatch::Execute<IEndDragHandler>(e.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        e.dragging = false;
        e.pointerDrag = {};
        // A lifted finger hovers nothing.
        HandleEnterExit(e, {});
    }
}

void PointerInputModule::ProcessMove(PointerEvent& e) { HandleEnterExit(e, e.currentRaycast.object); }

void PointerInputModule::ProcessDrag(PointerEvent& e) {
    if (!e.pointerDrag || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        auto system = GetEventSystem();
        float threshold = system ? system->PixelDragThreshold() : EventSystem::kDefaultDragThreshold;
        // Measures the distance from the press, not this frame's step, so slow movement adds up.
        // Squares avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and
        // begins the drag. The same call then goes on to send the first OnDrag.
        if (!e.useDragThreshold || (e.pressPosition - e.position).SqrLength() >= threshold * threshold) {
            EventDispatch::Execute<IBeginDragHandler>(e.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            e.dragging = true;
        }
    }
    if (!e.dragging) return;
    // A drag ends the press: the pressed object hears the pointer go up and never clicks.
    if (e.pointerPress && e.pointerPress != e.pointerDrag) {
        EventDispatch::Execute<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.pointerPress = {};
        e.rawPointerPress = {};
    }
    e.eligibleForClick = false;
    EventDispatch::Execute<IDragHandler>(e.pointerDrag, [&](IDragHandler& h) { h.OnDrag(e); });
}

// Tells objects about hover changes by walking the hierarchy. Moving between two siblings exits
// the old one and enters the new one, while their common parent and everything above it hear
// nothing. Entering from nowhere has no common root, so the walk goes up to the top of the tree.
void PointerInputModule::HandleEnterExit(PointerEvent& e, Object newEnter) {
    if (!newEnter || !e.pointerEnter) {
        // Iterates over a copy so that a handler changing the hovered list cannot disturb the
        // loop.
        for (Object h : std::vector<Object>(e.hovered))
            EventDispatch::Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        e.hovered.clear();
        if (!newEnter) {
            e.pointerEnter = {};
            return;
        }
    }
    if (e.pointerEnter == newEnter) return;
    Object root = CommonRoot(e.pointerEnter, newEnter);
    if (e.pointerEnter) {
        for (Transform t = e.pointerEnter.transform(); t && !(root && t == root.transform()); t = t.Parent()) {
            Object o = t.object();
            EventDispatch::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
            std::erase(e.hovered, o);
        }
    }
    // Set between the two walks: exit handlers still see the old object here, enter handlers the
    // new one.
    e.pointerEnter = newEnter;
    for (Transform t = newEnter.transform(); t && !(root && t == root.transform()); t = t.Parent()) {
        Object o = t.object();
        EventDispatch::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
        e.hovered.push_back(o);
    }
}

// An unknown id is ignored. Keeping the record has a purpose: if it were removed while the finger
// is down, the next ProcessTouch would create another and treat it as a new press. With the press
// and drag fields cleared, the later release sends no click or drop.
void PointerInputModule::CancelPointer(int pointerId) {
    PointerEvent* e = nullptr;
    for (auto& p : pointers_)
        if (p->pointerId == pointerId) e = p.get();
    if (!e) return;
    if (e->pointerDrag && e->dragging)
        EventDispatch::Execute<IEndDragHandler>(e->pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(*e); });
    e->dragging = false;
    if (e->pointerPress) {
        Object pressed = e->pointerPress;
        EventDispatch::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(*e); });
        EventDispatch::Execute<IDeselectHandler>(pressed, [](IDeselectHandler& h) { h.OnDeselect(); });
    }
    e->eligibleForClick = false;
    e->pointerPress = {};
    e->rawPointerPress = {};
    e->pointerDrag = {};
    HandleEnterExit(*e, {});
}

}  // namespace engine
