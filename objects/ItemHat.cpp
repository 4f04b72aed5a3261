/*
 * Binds a hat's wearing settings to scene data and hands out its head point in 2D.
 */
#include "objects/ItemHat.h"

#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(ItemHat, "Sandbox.Gameplay.Items.ItemHat") {
    t.Field("_pointForHat", &ItemHat::_pointForHat);
    t.Field("_isSpecial", &ItemHat::_isSpecial);
    t.Field("_isBlockedRotation", &ItemHat::_isBlockedRotation);
}

engine::Vector2 ItemHat::GetPointForHat() const {
    if (!_pointForHat) return {0, 0};
    // Relative to the point's parent, not the room; z is dropped.
    engine::Vector3 local = _pointForHat.LocalPosition();
    return {local.x, local.y};
}

}  // namespace objects
