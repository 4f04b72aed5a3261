/*
 * Forwards a hinge joint's lifecycle and settings to the simulation, which makes and owns the
 * Box2D joint. Setters store the value and then report the change; the simulation drops the old
 * joint and builds a new one at its next pose sync, so the angle restarts at zero.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/Simulation.h"

namespace engine {

HingeJoint::~HingeJoint() {
    // Get, unlike Ensure, creates no simulation just to remove a joint.
    if (auto* s = phys::Sim::Get()) s->RemoveJoint(this);
}

void HingeJoint::OnEnable() { phys::Sim::Ensure().EnableJoint(this); }

void HingeJoint::OnDisable() {
    if (auto* s = phys::Sim::Get()) s->DisableJoint(this);
}

void HingeJoint::OnDestroy() {
    if (auto* s = phys::Sim::Get()) s->RemoveJoint(this);
}

void HingeJoint::Changed() {
    if (auto* s = phys::Sim::Get()) s->JointChanged(this);
}

void HingeJoint::SetConnectedBody(Ref<Body> body) {
    connected_ = body;
    Changed();
}

void HingeJoint::SetAnchor(Vector2 anchor) {
    anchor_ = anchor;
    Changed();
}

void HingeJoint::SetLimits(bool enabled, float lowerDegrees, float upperDegrees) {
    limits_ = enabled;
    lower_ = lowerDegrees;
    upper_ = upperDegrees;
    Changed();
}

bool HingeJoint::IsConnected() const {
    auto* s = phys::Sim::Get();
    return s && s->JointOf(this);
}

float HingeJoint::Angle() const {
    auto* s = phys::Sim::Get();
    auto* j = s ? s->JointOf(this) : nullptr;
    return j ? j->GetJointAngle() * kRad2Deg : 0.0f;
}

}  // namespace engine
