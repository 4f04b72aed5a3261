#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace frame {

// A shine that turns clockwise and pulses between two sizes.
class ShineEffectUI : public engine::Component {
    ENGINE_REFLECT(ShineEffectUI);

public:
    float rotationSpeed = 10;  // degrees a second
    float scaleSpeed = 1;      // scale units a second
    float minScale = 0.5f;
    float maxScale = 1.5f;
    bool isScalingUp = true;

    void Update() override;
};

}  // namespace frame
