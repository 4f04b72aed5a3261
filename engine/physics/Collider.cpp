/*
 * Connects a collider's settings and lifetime to the simulation and answers questions about its
 * shape. Setters store the value and call ShapeChanged, which does nothing while no simulation
 * exists. Queries about the simulated shape go through Settled, while GetBounds works from the
 * transform and the stored sizes alone.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/Simulation.h"

namespace engine {
namespace {

// Flush comes before the lookup, so a query made right after a setter does not read the record
// ahead of it. Null means no simulation or no record.
const phys::ColliderRec* Settled(const Collider* c) {
    auto* s = phys::Sim::Get();
    if (!s) return nullptr;
    s->Flush();
    return s->RecOf(c);
}

}  // namespace

Collider::~Collider() {
    if (auto* s = phys::Sim::Get()) s->RemoveCollider(this, true);
}

void Collider::OnEnable() { phys::Sim::Ensure().EnableCollider(this); }

void Collider::OnDisable() {
    if (auto* s = phys::Sim::Get()) s->DisableCollider(this);
}

void Collider::OnDestroy() {
    if (auto* s = phys::Sim::Get()) s->RemoveCollider(this, false);
}

void Collider::ShapeChanged() {
    if (auto* s = phys::Sim::Get()) s->ColliderChanged(this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    material_ = material;
    ShapeChanged();
}

Bounds Collider::GetBounds() const {
    phys::Affine w = phys::WorldAffine(object().Id());
    Vector2 c = w.o + w.x * offset_.x + w.y * offset_.y;
    Vector2 extents;
    if (kind_ == Kind::Box) {
        // Half the size along each turned axis; the absolute parts add up to the enclosing box. A
        // 2 by 4 box turned 90 degrees gives ex (0, 1) and ey (-2, 0), so the extents are (2, 1).
        Vector2 ex = w.x * (std::fabs(size_.x) * 0.5f);
        Vector2 ey = w.y * (std::fabs(size_.y) * 0.5f);
        extents = {std::fabs(ex.x) + std::fabs(ey.x), std::fabs(ex.y) + std::fabs(ey.y)};
    } else {
        // Radius 0.5 under scale (2, 3) gives 1.5.
        float r = std::fabs(radius_) * std::max(w.x.Length(), w.y.Length());
        extents = {r, r};
    }
    return Bounds{{c.x, c.y, w.z}, {extents.x, extents.y, 0.0f}};
}

Ref<Body> Collider::AttachedBody() const {
    if (auto* r = Settled(this); r && r->built) {
        // A negative owner marks a static collider, so the parents are not searched.
        if (r->owner < 0) return {};
        return phys::Sim::Get()->bodies[static_cast<size_t>(r->owner)].ref;
    }
    // Not in the world (disabled): the body it would hang on.
    for (Transform t = transform(); t; t = t.Parent())
        for (auto& b : t.object().GetComponents<Body>())
            if (b->IsSimulated()) return b;
    return {};
}

bool Collider::HasShape() const {
    auto* r = Settled(this);
    return r && r->fixture;
}

bool Collider::OverlapPoint(Vector2 point) const {
    auto* r = Settled(this);
    return r && r->fixture && r->fixture->TestPoint({point.x, point.y});
}

}  // namespace engine
