/*
 * Copies the alternative transform's local position, rotation and scale once, at creation. Being
 * local, the values give the same place in the world only if both objects have equivalent parents.
 */
#include "world/PositionChangerByTheme.h"

#include "engine/scene/Reflection.h"
#include "world/ThemedLoading.h"

namespace world {

ENGINE_REGISTER(PositionChangerByTheme, "Sandbox.Gameplay.Themes.PositionChangerByTheme") {
    t.Field("_alternativeTransform", &PositionChangerByTheme::_alternativeTransform);
}

void PositionChangerByTheme::OnCreate() {
    if (!themed::IsOn() || !_alternativeTransform) return;
    transform().SetLocalPosition(_alternativeTransform.LocalPosition());
    transform().SetLocalRotation(_alternativeTransform.LocalRotation());
    transform().SetLocalScale(_alternativeTransform.LocalScale());
}

}  // namespace world
