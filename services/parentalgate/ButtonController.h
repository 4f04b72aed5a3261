#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventHandlers.h"

namespace services {

// Tints a keypad key's label while a finger holds the key down.
class ButtonController : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
    ENGINE_REFLECT(ButtonController);

public:
    static constexpr engine::Color kPressed{0.6f, 0.824f, 0.973f, 1};
    static constexpr engine::Color kReleased{1, 1, 1, 1};

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

private:
    void Tint(engine::Color color);
};

}  // namespace services
