/*
 * Keeps a body's settings in its own fields and passes them on to the simulation when there is
 * one, so they can be set before it exists. Property setters store the value first and then report
 * the change; velocity and sleep calls go straight to the Box2D body if one is found. Only
 * enabling creates the simulation; the other calls do nothing there, or use the stored values,
 * when it is absent.
 */
#include "engine/physics/Body.h"

#include "engine/physics/Simulation.h"

namespace engine {
namespace {

// Null when there is no simulation or it holds no Box2D body for this one, so each caller needs a
// fallback.
b2Body* Native(const Body* b) {
    auto* s = phys::Sim::Get();
    return s ? s->BodyOf(b) : nullptr;
}

void Changed(Body* b) {
    if (auto* s = phys::Sim::Get()) s->BodyChanged(b);
}

}  // namespace

Body::~Body() {
    if (auto* s = phys::Sim::Get()) s->RemoveBody(this, true);
}

void Body::OnEnable() { phys::Sim::Ensure().EnableBody(this); }

void Body::OnDisable() {
    if (auto* s = phys::Sim::Get()) s->DisableBody(this);
}

void Body::OnDestroy() {
    if (auto* s = phys::Sim::Get()) s->RemoveBody(this, false);
}

void Body::SetType(BodyType type) {
    if (type_ == type) return;
    type_ = type;
    Changed(this);
}

void Body::SetGravityScale(float scale) {
    gravityScale_ = scale;
    Changed(this);
}

void Body::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    Changed(this);
}

void Body::SetContinuous(bool continuous) {
    continuous_ = continuous;
    Changed(this);
}

void Body::SetMass(float mass) {
    mass_ = mass;
    Changed(this);
}

Vector2 Body::Velocity() const {
    if (auto* b = Native(this)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return velocity_;
}

// The field is stored even when a Box2D body exists, since Velocity returns it once that body is
// gone.
void Body::SetVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (auto* b = Native(this)) b->SetLinearVelocity({velocity.x, velocity.y});
}

float Body::AngularVelocity() const {
    // Box2D works in radians: about 3.14 a second there reads as 180 here.
    if (auto* b = Native(this)) return b->GetAngularVelocity() * kRad2Deg;
    return angularVelocity_;
}

void Body::SetAngularVelocity(float degreesPerSecond) {
    if (freezeRotation_) degreesPerSecond = 0.0f;  // Box2D would turn a fixed-rotation body anyway
    angularVelocity_ = degreesPerSecond;
    if (auto* b = Native(this)) b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

// Sums up without touching Box2D: forces (1, 0) and (2, 0) leave (3, 0) pending.
void Body::AddForce(Vector2 force, ForceMode mode) {
    if (mode == ForceMode::Impulse) pendingImpulse_ += force;
    else pendingForce_ += force;
}

void Body::Sleep() {
    if (auto* b = Native(this)) b->SetAwake(false);
}

void Body::WakeUp() {
    if (auto* b = Native(this)) b->SetAwake(true);
}

bool Body::IsAsleep() const {
    auto* b = Native(this);
    return !b || !b->IsAwake();
}

Vector2 Body::Position() const {
    if (auto* b = Native(this)) return {b->GetPosition().x, b->GetPosition().y};
    return transform().Position();
}

bool Body::IsSimulated() const { return Native(this) != nullptr; }

}  // namespace engine
