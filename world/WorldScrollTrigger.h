#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventHandlers.h"

namespace world {

// An interface element that notes whether a pointer is down on it.
class WorldScrollTrigger : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_REFLECT(WorldScrollTrigger);

public:
    static inline bool IsDown = false;

    void OnPointerDown(const engine::PointerEvent&) override { IsDown = true; }
    void OnPointerUp(const engine::PointerEvent&) override { IsDown = false; }
    void OnApplicationPause(bool) override { IsDown = false; }
};

}  // namespace world
