#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/WiredEvent.h"

namespace engine { class RectTransform; }

namespace toolkit {

// Reports changes of its rectangle's size (a window change) at most every 0.5 s; a change
// inside that time is dropped, not reported later.
class DimensionsChangeChecker : public engine::Component {
    ENGINE_REFLECT(DimensionsChangeChecker);

public:
    static constexpr float s_timeBetweenScreenChangeCalculations = 0.5f;

    engine::WiredEvent _onDimensionsChange;

    void OnCreate() override;
    void OnDestroy() override;
    // The engine reported that the rectangle changed size.
    void OnRectTransformDimensionsChange();

private:
    float _lastScreenChangeCalculationTime = 0;
    engine::Ref<engine::RectTransform> rect_;
    engine::EventToken sizeChanged_ = 0;
};

}  // namespace toolkit
