/*
 * Gives the game a static interface over the one simulation. Settings go into the shared
 * configuration and work before a simulation exists; queries return nothing until then. A query
 * first settles pending collider changes, lets the simulation fill and sort its hit list, and
 * copies the hits to the caller, because the next query reuses that list.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Simulation.h"

namespace engine {
namespace {

bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < Physics::kLayerCount) return true;
    Log::Error(std::string("Physics.") + what + ": no layer " + std::to_string(layer));
    return false;
}

// Flush attaches colliders enabled or changed since the last step, so queries see them. Colliders
// that merely moved are not picked up here; that takes SyncTransforms.
phys::Sim* Settled() {
    auto* s = phys::Sim::Get();
    if (s) s->Flush();
    return s;
}

int CopyHits(phys::Sim& s, std::span<RaycastHit> out) {
    // The hits are already sorted, so a short buffer keeps the first ones: 5 hits with room for 3
    // write 3 and return 3.
    size_t n = std::min(out.size(), s.hits.size());
    for (size_t k = 0; k < n; ++k) {
        const auto& h = s.hits[k];
        out[k].collider = s.colliders[static_cast<size_t>(h.slot)].ref;
        out[k].point = {h.point.x, h.point.y};
        out[k].normal = {h.normal.x, h.normal.y};
        out[k].distance = h.distance;
    }
    return static_cast<int>(n);
}

int CopyColliders(phys::Sim& s, std::span<Ref<Collider>> out) {
    size_t n = std::min(out.size(), s.hits.size());
    for (size_t k = 0; k < n; ++k) out[k] = s.colliders[static_cast<size_t>(s.hits[k].slot)].ref;
    return static_cast<int>(n);
}

}  // namespace

Vector2 Physics::Gravity() { return phys::Config().gravity; }

void Physics::SetGravity(Vector2 gravity) {
    phys::Config().gravity = gravity;
    // The world took its own copy of gravity when it was made, so a running one has to be told.
    if (auto* s = phys::Sim::Get()) s->ApplyGravity();
}

void Physics::SetIterations(int velocity, int position) {
    phys::Config().velocityIterations = std::max(1, velocity);
    phys::Config().positionIterations = std::max(1, position);
}

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA, "SetLayerCollision") || !ValidLayer(layerB, "SetLayerCollision")) return;
    auto& m = phys::Config().matrix;
    auto a = static_cast<size_t>(layerA), b = static_cast<size_t>(layerB);
    // Both bits change together, so the pair reads the same from either side.
    if (collide) {
        m[a] |= phys::LayerBit(layerB);
        m[b] |= phys::LayerBit(layerA);
    } else {
        m[a] &= ~phys::LayerBit(layerB);
        m[b] &= ~phys::LayerBit(layerA);
    }
    // Existing contacts were filtered under the old matrix; this schedules a refilter for the next
    // Flush.
    if (auto* s = phys::Sim::Get()) s->LayersChanged();
}

bool Physics::GetLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA, "GetLayerCollision") || !ValidLayer(layerB, "GetLayerCollision")) return false;
    return phys::LayersMeet(layerA, layerB);
}

void Physics::Step(float dt) {
    // The negated test refuses NaN as well as zero and negative steps.
    if (!(dt > 0.0f)) return;
    if (auto* s = phys::Sim::Get()) s->Step(dt);
}

void Physics::SyncTransforms() {
    if (auto* s = phys::Sim::Get()) s->SyncPoses();
}

int Physics::OverlapPoint(Vector2 point, std::span<Ref<Collider>> out, uint32_t layerMask) {
    auto* s = Settled();
    if (!s) return 0;
    s->QueryPoint({point.x, point.y}, layerMask);
    return CopyColliders(*s, out);
}

Ref<Collider> Physics::ColliderAt(Vector2 point, uint32_t layerMask) {
    Ref<Collider> first;
    // With room for one, the hit lowest in creation order is kept; without hits the reference
    // stays empty.
    OverlapPoint(point, std::span<Ref<Collider>>(&first, 1), layerMask);
    return first;
}

int Physics::Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit> out, float distance,
                     uint32_t layerMask) {
    auto* s = Settled();
    if (!s) return 0;
    // A unit direction makes distance count in world units: (0, 5) becomes (0, 1), so distance 3
    // ends 3 units up.
    Vector2 dir = direction.Normalized();
    s->QueryRay({origin.x, origin.y}, {dir.x, dir.y}, distance, layerMask);
    return CopyHits(*s, out);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    std::vector<RaycastHit> out;
    auto* s = Settled();
    if (!s) return out;
    Vector2 dir = direction.Normalized();
    s->QueryRay({origin.x, origin.y}, {dir.x, dir.y}, distance, layerMask);
    // Sized after the query, so CopyHits has room for the whole hit list.
    out.resize(s->hits.size());
    CopyHits(*s, out);
    return out;
}

int Physics::OverlapBox(Vector2 center, Vector2 size, float angleDegrees, std::span<Ref<Collider>> out,
                        uint32_t layerMask) {
    auto* s = Settled();
    if (!s) return 0;
    // The simulation takes half extents. A negative size covers the same box: (-4, 2) gives halves
    // 2 and 1.
    s->QueryBox({center.x, center.y}, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f}, angleDegrees * kDeg2Rad,
                layerMask);
    return CopyColliders(*s, out);
}

std::vector<Ref<Collider>> Physics::OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                                  uint32_t layerMask) {
    std::vector<Ref<Collider>> out;
    auto* s = Settled();
    if (!s) return out;
    s->QueryBox({center.x, center.y}, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f}, angleDegrees * kDeg2Rad,
                layerMask);
    out.resize(s->hits.size());
    CopyColliders(*s, out);
    return out;
}

}  // namespace engine
