#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/WiredEvent.h"
#include "engine/ui/EventHandlers.h"

namespace frame::MainMenu {

// A tap detector on a collider: a release less than 100 pixels from its press raises the
// wired handler, however the panorama moved under the finger meanwhile.
class ClickCollider : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
    ENGINE_REFLECT(ClickCollider);

public:
    static constexpr float kMaxTapDistance = 100;

    engine::WiredEvent _clickHandler;

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerClick(const engine::PointerEvent& e) override;

private:
    engine::Vector2 _startClickPosition;
};

}  // namespace frame::MainMenu
