/*
 * Exposes the path's points and handle position to the engine's reflection by field name.
 */
#include "toolkit/paths/BezierPath.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(BezierPath, "BezierMoving.BezierPath") {
    t.Field("Points", &BezierPath::Points);
    t.Field("_gizmosPosition", &BezierPath::_gizmosPosition);
}

}  // namespace toolkit
