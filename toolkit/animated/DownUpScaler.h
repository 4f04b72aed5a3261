#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventHandlers.h"

namespace engine { class Button; }

namespace toolkit {

// Shrinks an interactable button a little while it is pressed and lets it spring back on
// release or when the finger leaves it.
class DownUpScaler : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
    ENGINE_REFLECT(DownUpScaler);

public:
    float _time = 0.1f;
    float _scale = 0.95f;
    bool _useOriginalScale = true;

    void OnCreate() override;

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerEnter(const engine::PointerEvent& e) override;
    void OnPointerExit(const engine::PointerEvent& e) override;

    engine::Vector3 OriginScale() const { return _originScale; }

private:
    void ScaleBack();

    engine::Ref<engine::Button> _button;
    engine::Vector3 _originScale{1, 1, 1};
};

}  // namespace toolkit
