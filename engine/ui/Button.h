#pragma once
#include "engine/scene/WiredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A pressable element: a click (press and release on it, no drag) while interactable runs its
// click listeners, the authored calls first.
class Button : public Selectable, public IPointerClickHandler {
    ENGINE_REFLECT(Button);

public:
    WiredEvent& OnClick() { return onClick_; }
    // Clicks in code, as a tap would (nothing while not interactable).
    void Press();

    void OnPointerClick(const PointerEvent& e) override;

private:
    WiredEvent onClick_;
};

}  // namespace engine
