#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "objects/props/TapGuard.h"

namespace kitchen {

// A kitchen decoration that answers taps only: the tap guard keeps drags and taps on objects
// in front apart from its taps.
class TapProp : public engine::Component,
                public engine::IPointerClickHandler,
                public engine::IBeginDragHandler,
                public engine::IEndDragHandler {
public:
    void OnPointerClick(const engine::PointerEvent&) override {
        if (_tapGuard.Allows()) OnTap();
    }
    void OnBeginDrag(const engine::PointerEvent&) override { _tapGuard.SetDragging(true); }
    void OnEndDrag(const engine::PointerEvent&) override { _tapGuard.SetDragging(false); }
    virtual void OnTap() = 0;

protected:
    objects::props::TapGuard _tapGuard;
};

}  // namespace kitchen
