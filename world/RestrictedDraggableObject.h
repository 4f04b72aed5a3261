#pragma once
#include <functional>

#include "engine/scene/Reflect.h"
#include "world/DragHandler.h"

namespace world {

// A drag handler that can lock an axis, limit the speed and report a pull.
class RestrictedDraggableObject : public DragHandler {
    ENGINE_REFLECT(RestrictedDraggableObject);

public:
    bool _moveX = true;
    bool _moveY = true;
    float _maxDeltaY = 3;
    float _maxSpeed = -1;
    std::function<void()> OnPullOut = [] {};

protected:
    engine::Vector3 PreprocessPosition(engine::Vector3 position) override;
};

}  // namespace world
