#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"

namespace objects {

// Where a hat item sits on a head, and the pose it asks of its wearer.
class ItemHat : public engine::Component {
    ENGINE_REFLECT(ItemHat);

public:
    // The local x, y of the point that sits on the head; (0, 0) without one.
    engine::Vector2 GetPointForHat() const;
    bool IsSpecial() const { return _isSpecial; }
    bool IsBlockedRotation() const { return _isBlockedRotation; }

    engine::Transform _pointForHat;
    bool _isSpecial = false;
    bool _isBlockedRotation = false;
};

}  // namespace objects
