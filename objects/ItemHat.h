#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"

namespace objects {

// Marks an item as a hat: the point that sits on the head and how the head wears it.
class ItemHat : public engine::Component {
    ENGINE_REFLECT(ItemHat);

public:
    engine::Vector2 GetPointForHat() const;
    bool IsSpecial() const { return _isSpecial; }
    bool IsBlockedRotation() const { return _isBlockedRotation; }

    engine::Transform _pointForHat;
    bool _isSpecial = false;
    bool _isBlockedRotation = false;
};

}  // namespace objects
