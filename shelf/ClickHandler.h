#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiImage.h"

namespace shelf {

// The tap target of a slot rectangle.
// It takes the press itself, so the click stays its own, and passes the press on to the row.
class ClickHandler : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerClickHandler {
    ENGINE_REFLECT(ClickHandler);

public:
    engine::Ref<engine::UiImage> _raycastItem;

    engine::Event<>& Clicked() { return _clicked; }
    void ToggleRayCastValue(bool value);
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerClick(const engine::PointerEvent& e) override;

private:
    engine::Event<> _clicked;
};

}  // namespace shelf
