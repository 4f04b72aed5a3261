/*
 * Converts travelled distance into a turn about z: with _radius 1, moving 3.14 to the right gives
 * about -180 degrees.
 */
#include "objects/Wheel.h"

#include <numbers>

#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(Wheel, "Sandbox.Gameplay.Transport.Wheel") { t.Field("_radius", &Wheel::_radius); }

void Wheel::UpdateRotation(float distance) {
    float degrees = -distance * 360.0f / (2.0f * std::numbers::pi_v<float> * _radius);
    transform().Rotate({0, 0, degrees});
}

}  // namespace objects
