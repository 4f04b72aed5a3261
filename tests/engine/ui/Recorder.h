/*
 * Turns pointer and drag events into lines of text that a test can search. Both components write
 * to a list owned by the test through a plain pointer, which must be set after adding them and
 * must outlive their last event.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine::uitest {

// Writes every event it gets as "Event Object" into a shared list.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // While this is null no lines are written, but the last hit is still stored.
    std::vector<std::string>* log = nullptr;
    Object lastHit;
    Object lastPress;

    void Note(const char* what, const PointerEvent& e) {
        lastHit = e.HitObject();
        if (log) log->push_back(std::string(what) + " " + object().Name());
    }
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    // Only a click updates lastPress; the other events leave it as it was.
    void OnPointerClick(const PointerEvent& e) override {
        lastPress = e.pointerPress;
        Note("click", e);
    }
    void OnPointerEnter(const PointerEvent& e) override { Note("enter", e); }
    void OnPointerExit(const PointerEvent& e) override { Note("exit", e); }
};

// A drag taker, as a scroll view is.
class DragRecorder : public Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
public:
    std::vector<std::string>* log = nullptr;
    int drags = 0;
    void OnBeginDrag(const PointerEvent&) override { Add("begin-drag"); }
    // Counted and not logged, as the number of calls depends on how many frames the drag lasts.
    void OnDrag(const PointerEvent&) override { ++drags; }
    void OnEndDrag(const PointerEvent&) override { Add("end-drag"); }
    void OnDrop(const PointerEvent&) override { Add("drop"); }

private:
    void Add(const char* what) {
        if (log) log->push_back(std::string(what) + " " + object().Name());
    }
};

}  // namespace engine::uitest
