#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace phys {
class Sim;
}

enum class BodyType { Static, Kinematic, Dynamic };

// Force adds to the next step (scaled by the step length); Impulse changes momentum at once
// when that step starts.
enum class ForceMode { Force, Impulse };

// A simulated body. It carries every collider on its object and below it, down to the next
// body. Dynamic bodies write their motion back to the transform after each step; static and
// kinematic ones follow their transform. Properties may be set at any time, also while the
// body is not simulated (disabled or inactive); they apply when it is.
class Body : public Component {
public:
    ~Body() override;

    BodyType Type() const { return type_; }
    void SetType(BodyType type);

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Continuous collision against other moving bodies too (static ones always are).
    bool Continuous() const { return continuous_; }
    void SetContinuous(bool continuous);
    // Mass of a dynamic body, whatever the size of its colliders; 1 unless set.
    float Mass() const { return mass_; }
    void SetMass(float mass);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    float AngularVelocity() const;  // degrees a second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    // Accumulated until the next step starts, then applied to a dynamic body; other body
    // types drop it.
    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsAsleep() const;  // a body that is not simulated counts as asleep

    // Position the simulation holds (the transform's after each step).
    Vector2 Position() const;
    bool IsSimulated() const;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class phys::Sim;
    BodyType type_ = BodyType::Dynamic;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = false;
    bool continuous_ = false;
    float mass_ = 1.0f;
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;
    Vector2 pendingForce_;
    Vector2 pendingImpulse_;
    int slot_ = -1;
    uint32_t simGeneration_ = 0;
};

}  // namespace engine
