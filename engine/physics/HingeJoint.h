#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Body.h"

namespace engine {

// Pins the body on this object to a connected body, or to the world when there is none, at
// the anchor; the body turns freely around it (within the limits when they are on). The pin
// is placed where the anchor is when the joint starts working.
class HingeJoint : public Component {
public:
    ~HingeJoint() override;

    Ref<Body> ConnectedBody() const { return connected_; }
    void SetConnectedBody(Ref<Body> body);
    // In this object's local space.
    Vector2 Anchor() const { return anchor_; }
    void SetAnchor(Vector2 anchor);
    void SetLimits(bool enabled, float lowerDegrees = 0.0f, float upperDegrees = 0.0f);

    // Working: both ends are simulated.
    bool IsConnected() const;
    float Angle() const;  // degrees turned since the joint started

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class phys::Sim;
    void Changed();
    Ref<Body> connected_;
    Vector2 anchor_;
    bool limits_ = false;
    float lower_ = 0.0f;
    float upper_ = 0.0f;
    int slot_ = -1;
    uint32_t simGeneration_ = 0;
};

}  // namespace engine
