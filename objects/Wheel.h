#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace objects {

// A vehicle's wheel: rolls without slipping over the ground the vehicle covers.
class Wheel : public engine::Component {
    ENGINE_REFLECT(Wheel);

public:
    float _radius = 1;

    // A movement to the right turns the wheel clockwise.
    void UpdateRotation(float distance);
};

}  // namespace objects
