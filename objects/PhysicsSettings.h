#pragma once
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace objects {

// How a thrown or falling object flies: its gravity and how much of its falling speed a bounce
// gives back.
class PhysicsSettings : public engine::DataAsset {
    ENGINE_REFLECT(PhysicsSettings);

public:
    static constexpr float kDefaultGravityScale = 6.0f;
    static constexpr float kDefaultVelocity = 0.5f;

    float GravityScale() const { return _gravityScale; }
    float Velocity() const { return _velocity; }

    float _gravityScale = kDefaultGravityScale;
    float _velocity = kDefaultVelocity;
};

}  // namespace objects
