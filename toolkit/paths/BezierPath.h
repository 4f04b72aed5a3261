#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// One cubic curve for a MovableObject to travel: start point, start tangent point, end tangent
// point and end point, read as their local positions.
class BezierPath : public engine::Component {
    ENGINE_REFLECT(BezierPath);

public:
    std::vector<engine::Transform> Points;
    // Where the editor draws the path's handles; unused at run time.
    engine::Vector2 _gizmosPosition;
};

}  // namespace toolkit
