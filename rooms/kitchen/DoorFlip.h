#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace kitchen {

// A door flips by its x scale: 1 shut, -1 open, 0 edge-on.
inline engine::Tween DoorScaleX(engine::Object owner, engine::Transform door, float to, float duration) {
    return engine::Tweens::To(
        owner, [door] { return door ? door.LocalScale().x : 0.0f; },
        [door](float x) mutable {
            if (!door) return;
            engine::Vector3 s = door.LocalScale();
            door.SetLocalScale({x, s.y, s.z});
        },
        to, duration);
}

}  // namespace kitchen
