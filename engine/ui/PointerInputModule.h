#pragma once
#include <memory>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class EventSystem;

// The base of input modules: pointer records by id and the standard handling of one pointer
// (press, release, hover, drag, click), for modules that decide which touches to feed it.
// Derived modules override Process; the event system on the same object calls it once a frame.
//
// Press: the record is eligible for a click, the selection is cleared when the press lands
// outside the selected object, pointer-down goes up the tree to the first handler, which (or
// else the click handler) becomes the pressed object; a potential drag goes to the drag
// handler. Presses on the same object within kDoubleClickTime of unscaled time count up the
// click count. Moving past the drag threshold begins the drag and ends the press's chance to
// click (pointer-up goes to a pressed object that is not the dragged one). Release: pointer-up,
// then a click when the press is still eligible and the same click handler is under the
// pointer, else a drop when dragging; end of drag; hover exits.
class PointerInputModule : public Component {
public:
    static constexpr float kDoubleClickTime = 0.3f;

    PointerInputModule();
    ~PointerInputModule() override;

    virtual void Process() = 0;

    // Ends a pointer without a click and without a drop: end of drag, pointer-up and deselect
    // to the pressed object, hover exits. The record is kept (its finger may still be down).
    void CancelPointer(int pointerId);
    // The record of a pointer, none when it has none.
    const PointerEvent* FindPointer(int pointerId) const;
    const std::vector<std::unique_ptr<PointerEvent>>& Pointers() const { return pointers_; }
    Ref<EventSystem> GetEventSystem() const;

protected:
    PointerEvent& GetPointer(int pointerId, bool& created);
    void RemovePointer(int pointerId);
    // The standard handling of one touch: raycast (none when cancelled), press and release,
    // then hover and drag while held; the record is removed on release.
    void ProcessTouch(const Touch& touch);
    // Cancels and removes the records of pointers that are no longer in engine::Input.
    void ReleaseVanished();

    void Raycast(PointerEvent& e);
    void ProcessPress(PointerEvent& e, bool pressed, bool released);
    void ProcessMove(PointerEvent& e);
    void ProcessDrag(PointerEvent& e);
    void HandleEnterExit(PointerEvent& e, Object newEnter);

private:
    std::vector<std::unique_ptr<PointerEvent>> pointers_;
};

}  // namespace engine
