/*
 * Adjusts each drag target before it is used: it reports a large vertical pull, locks axes, then
 * limits the step.
 */
#include "world/RestrictedDraggableObject.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(RestrictedDraggableObject, "Sandbox.Gameplay.RestrictedDraggableObject") {
    t.Base<DragHandler>();
    t.Field("_moveX", &RestrictedDraggableObject::_moveX);
    t.Field("_moveY", &RestrictedDraggableObject::_moveY);
    t.Field("_maxDeltaY", &RestrictedDraggableObject::_maxDeltaY);
    t.Field("_maxSpeed", &RestrictedDraggableObject::_maxSpeed);
}

engine::Vector3 RestrictedDraggableObject::PreprocessPosition(engine::Vector3 target) {
    engine::Vector3 position = transform().Position();
    // Measured before the axis lock, so a pull is reported even when vertical movement is off.
    if (std::fabs(target.y - position.y) >= _maxDeltaY && OnPullOut) OnPullOut();
    if (!_moveX) target.x = position.x;
    if (!_moveY) target.y = position.y;
    // Zero freezes the object, while a negative speed means no limit.
    if (_maxSpeed == 0) return position;
    if (_maxSpeed > 0) {
        engine::Vector3 d = target - position;
        float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        float reach = _maxSpeed * engine::Time::FixedDeltaTime();
        // At speed 5 and a fixed step of 0.02 the reach is 0.1, so a target 2 units away is
        // shortened to 0.1 along the same direction.
        if (length > reach && length > 0) target = position + d * (reach / length);
    }
    return target;
}

}  // namespace world
