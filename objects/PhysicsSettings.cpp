/*
 * Registers the gravity and bounce values as fields that asset data can set.
 */
#include "objects/PhysicsSettings.h"

#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(PhysicsSettings, "Sandbox.Gameplay.Items.PhysicsSettings") {
    t.Field("_gravityScale", &PhysicsSettings::_gravityScale);
    t.Field("_velocity", &PhysicsSettings::_velocity);
}

}  // namespace objects
