#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/core/Object.h"

namespace world {

// Moves its object to an alternative place in the themed mode.
class PositionChangerByTheme : public engine::Component {
    ENGINE_REFLECT(PositionChangerByTheme);

public:
    engine::Transform _alternativeTransform;

    void OnCreate() override;
};

}  // namespace world
