/*
 * Answers point, ray and box queries by letting Box2D's broad-phase propose fixtures and testing
 * each one exactly. The callbacks skip fixtures without a collider slot or outside the layer mask
 * and push the rest into the simulation's shared hit list, which is cleared at the start of a
 * query. A ray query begins with a point query at its origin, which supplies the hits at distance
 * 0. Sorting comes last, since the broad-phase reports in no useful order.
 */
#include <algorithm>

#include "engine/physics/Simulation.h"

// Point, ray and box queries over the world's fixtures; triggers included.
namespace engine::phys {
namespace {

constexpr float kFarRay = 1e6f;  // an unlimited ray, far past any room
constexpr float kRefineBeyond = 1000.0f;

struct PointQuery final : b2QueryCallback {
    Sim* sim = nullptr;
    b2Vec2 point;
    uint32_t mask = 0;
    bool ReportFixture(b2Fixture* f) override {
        int i = Sim::SlotOf(f);
        // True tells Box2D to go on with the next fixture; false would end the query.
        if (i < 0) return true;
        const auto& r = sim->colliders[static_cast<size_t>(i)];
        if (!(mask & LayerBit(r.layer)) || !f->TestPoint(point)) return true;
        sim->hits.push_back({i, 0.0f, point, b2Vec2(0.0f, 0.0f), r.order});
        return true;
    }
};

struct RayQuery final : b2RayCastCallback {
    Sim* sim = nullptr;
    b2Vec2 origin;
    float length = 0.0f;
    uint32_t mask = 0;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        int i = Sim::SlotOf(f);
        // In a ray callback, -1 skips this fixture, and the 1 returned below keeps the ray at full
        // length so that farther hits are reported too.
        if (i < 0) return -1.0f;
        const auto& r = sim->colliders[static_cast<size_t>(i)];
        // Colliders holding the origin were reported already, at distance 0.
        if (!(mask & LayerBit(r.layer)) || f->TestPoint(origin)) return -1.0f;
        sim->hits.push_back({i, fraction * length, point, normal, r.order});
        return 1.0f;
    }
};

struct BoxQuery final : b2QueryCallback {
    Sim* sim = nullptr;
    const b2PolygonShape* box = nullptr;
    b2Transform identity;
    uint32_t mask = 0;
    bool ReportFixture(b2Fixture* f) override {
        int i = Sim::SlotOf(f);
        if (i < 0) return true;
        const auto& r = sim->colliders[static_cast<size_t>(i)];
        if (!(mask & LayerBit(r.layer))) return true;
        if (!ShapesOverlap(box, identity, f->GetShape(), f->GetBody()->GetTransform())) return true;
        sim->hits.push_back({i, 0.0f, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f), r.order});
        return true;
    }
};

bool ByOrder(const QueryHit& a, const QueryHit& b) { return a.order < b.order; }
bool ByDistance(const QueryHit& a, const QueryHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
}

}  // namespace

void Sim::QueryPoint(b2Vec2 p, uint32_t mask) {
    hits.clear();
    PointQuery query;
    query.sim = this;
    query.point = p;
    query.mask = mask;
    b2AABB box;
    // The tiny box only finds candidates; TestPoint decides for the exact point.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    world_.QueryAABB(&query, box);
    std::sort(hits.begin(), hits.end(), ByOrder);
}

void Sim::QueryRay(b2Vec2 origin, b2Vec2 dir, float distance, uint32_t mask) {
    QueryPoint(origin, mask);
    for (auto& h : hits) h.normal = -dir;
    // Negated so that NaN also ends here. QueryPoint has already sorted the hits, so this return
    // needs no sort.
    if (!(distance > 0.0f) || dir.LengthSquared() == 0.0f) return;
    size_t inside = hits.size();
    // An infinite length times a zero direction component would be NaN, so the ray is capped at a
    // finite length.
    float length = std::min(distance, kFarRay);
    RayQuery query;
    query.sim = this;
    query.origin = origin;
    query.length = length;
    query.mask = mask;
    world_.RayCast(&query, origin, origin + length * dir);
    if (length > kRefineBeyond) {
        // A fraction of a very long ray is coarse; measure each hit again over a short one.
        for (size_t k = inside; k < hits.size(); ++k) {
            auto& h = hits[k];
            b2Fixture* f = colliders[static_cast<size_t>(h.slot)].fixture;
            // One unit past the coarse distance, so the short ray still crosses the surface: a hit
            // at 40 is cast again over 41 units, and a fraction of 40/41 gives 40 back. If the
            // short ray misses, the coarse values stay.
            float span = h.distance + 1.0f;
            b2RayCastInput in;
            in.p1 = origin;
            in.p2 = origin + span * dir;
            in.maxFraction = 1.0f;
            b2RayCastOutput out;
            if (f && f->RayCast(&out, in, 0)) {
                h.distance = out.fraction * span;
                h.point = origin + h.distance * dir;
                h.normal = out.normal;
            }
        }
    }
    std::sort(hits.begin(), hits.end(), ByDistance);
}

void Sim::QueryBox(b2Vec2 center, b2Vec2 half, float angle, uint32_t mask) {
    hits.clear();
    b2PolygonShape box;
    // Box2D polygons need some area, so a zero half extent becomes 0.0001. Centre and angle are
    // baked into the corners, which is why the box is used with an identity transform.
    box.SetAsBox(std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), center, angle);
    BoxQuery query;
    query.sim = this;
    query.box = &box;
    query.identity.SetIdentity();
    query.mask = mask;
    b2AABB aabb;
    box.ComputeAABB(&aabb, query.identity, 0);
    world_.QueryAABB(&query, aabb);
    std::sort(hits.begin(), hits.end(), ByOrder);
}

}  // namespace engine::phys
