#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/WiredEvent.h"
#include "engine/ui/EventHandlers.h"

namespace toolkit::Engine {

// Passes a click on its object on to the scene's wiring.
class ClickCollider : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_REFLECT(ClickCollider);

public:
    engine::WiredEvent _clickHandler;

    void OnPointerClick(const engine::PointerEvent& e) override;
};

}  // namespace toolkit::Engine
