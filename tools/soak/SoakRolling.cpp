/*
 * Gives its object a kinematic body at Start, reusing one already there, so physics forces do not
 * move it.
 */
#include "tools/soak/SoakRolling.h"

#include "engine/physics/Body.h"
#include "engine/scene/Reflection.h"

namespace soak {

ENGINE_REGISTER(SoakRolling, "Sandbox.Soak.SoakRolling") {}

void SoakRolling::Start() {
    auto body = GetComponent<engine::Body>();
    if (!body) body = object().AddComponent<engine::Body>();
    body->SetType(engine::BodyType::Kinematic);
}

}  // namespace soak
