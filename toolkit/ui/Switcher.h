#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Tween.h"

namespace engine { class RectTransform; }

namespace toolkit {

// A sliding switch: toggles the state button on its object and slides the knob to the other
// side of the track's centre.
class Switcher : public engine::Component {
    ENGINE_REFLECT(Switcher);

public:
    static constexpr float kSlideSeconds = 0.2f;

    engine::Ref<engine::RectTransform> _slider;

    void ChangeState();

private:
    engine::Tween knobTween_;
};

}  // namespace toolkit
