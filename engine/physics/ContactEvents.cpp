/*
 * Turns contacts into queued events and later hands them to listener components. Queueing copies
 * the handles of both sides, so an event can still be delivered after its colliders have left
 * their slots. Dispatch walks the queue, and for each event Deliver builds first side A's view and
 * then side B's. SendTo calls the listeners on the collider's object, then on its body's object
 * when that is a different one. Handlers may change the world, so slots, components and doomed_
 * are checked again along the way.
 */
#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Simulation.h"

// Contact events: recorded while the world steps, delivered after it.
namespace engine::phys {
namespace {

// Events 0 to 65535 of a pass are handled; cancelled ones use up the limit too.
constexpr size_t kMaxEventsPerDispatch = 1u << 16;

const char* KindName(EventKind kind) {
    switch (kind) {
        case EventKind::TriggerEnter: return "OnTriggerEnter";
        case EventKind::TriggerStay: return "OnTriggerStay";
        case EventKind::TriggerExit: return "OnTriggerExit";
        case EventKind::CollisionEnter: return "OnCollisionEnter";
        case EventKind::CollisionExit: return "OnCollisionExit";
    }
    return "?";
}

}  // namespace

// Rebuilds the list only when the object or its component ids differ from last time, which saves a
// dynamic_cast per component on each event. Comparing the ids also keeps the cached pointers from
// outliving a removed component.
void ListenerCache::Refresh(ObjectId id) {
    const auto& ids = Object(id).ComponentIds();
    if (object == id && ids == seen) return;
    object = id;
    seen = ids;
    list.clear();
    for (ComponentId cid : ids)
        if (auto* l = dynamic_cast<ContactListener*>(detail::ComponentPtr(cid))) list.emplace_back(cid, l);
}

EventSide Sim::SideOf(int i) const {
    const auto& r = colliders[static_cast<size_t>(i)];
    EventSide s;
    s.collider = r.ref;
    s.object = r.object;
    s.slot = i;
    // A negative owner means no body; the body fields then keep their defaults.
    if (r.owner >= 0) {
        const auto& b = bodies[static_cast<size_t>(r.owner)];
        s.body = b.ref;
        s.bodyObject = b.object;
        s.bodySlot = r.owner;
    }
    return s;
}

void Sim::QueueTrigger(EventKind kind, int a, int b) {
    if (muted_) return;
    PendingEvent& e = events_.emplace_back();
    e.kind = kind;
    e.fromDestroy = causeDestroy_;
    e.scene = causeScene_;
    e.a = SideOf(a);
    e.b = SideOf(b);
}

void Sim::QueueCollision(EventKind kind, b2Contact* contact) {
    if (muted_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;  // trigger pairs come from the overlap pass
    int a = SlotOf(fa), b = SlotOf(fb);
    if (a < 0 || b < 0) return;
    PendingEvent& e = events_.emplace_back();
    e.kind = kind;
    e.fromDestroy = causeDestroy_;
    e.scene = causeScene_;
    e.a = SideOf(a);
    e.b = SideOf(b);
    // Taken as A minus B: velocities (3, 0) and (-1, 0) give (4, 0). Deliver negates it for side
    // B.
    e.relativeVelocity = V2(fa->GetBody()->GetLinearVelocity() - fb->GetBody()->GetLinearVelocity());
    if (kind == EventKind::CollisionEnter) {
        int count = contact->GetManifold()->pointCount;
        // Without manifold points, the point and normal keep their defaults.
        if (count > 0) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            b2Vec2 p = wm.points[0];
            // A Box2D manifold has at most two points, so their midpoint stands for the contact:
            // (0, 0) and (1, 0) give (0.5, 0).
            if (count > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
            e.point = V2(p);
            e.normal = V2(wm.normal);
        }
    }
}

void Sim::BeginContact(b2Contact* contact) { QueueCollision(EventKind::CollisionEnter, contact); }
void Sim::EndContact(b2Contact* contact) { QueueCollision(EventKind::CollisionExit, contact); }

bool Sim::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    int ia = SlotOf(a), ib = SlotOf(b);
    // Layers are compared only when both fixtures belong to a collider slot; otherwise the pair
    // collides.
    if (ia < 0 || ib < 0) return true;
    return LayersMeet(colliders[static_cast<size_t>(ia)].layer, colliders[static_cast<size_t>(ib)].layer);
}

void Sim::Dispatch() {
    // A call made from inside a handler returns here, and the outer loop picks up the new events.
    if (dispatching_ || events_.empty()) return;
    dispatching_ = true;
    // Handlers may raise more events (disabling a collider); they join this same pass.
    for (size_t k = 0; k < events_.size(); ++k) {
        if (k == kMaxEventsPerDispatch) {
            Log::Error("Physics: contact handlers keep raising contact events; the rest of them are dropped");
            break;
        }
        if (events_[k].cancelled) continue;
        // A copy, because a handler may add to events_ and move its storage while this event is
        // still being delivered.
        PendingEvent e = events_[k];
        Deliver(e, true);
        if (!doomed_) Deliver(e, false);
        // Deletion waits until the handlers have returned, as their callers are still running
        // member functions. No member may be touched after it.
        if (doomed_) {
            delete this;
            return;
        }
    }
    events_.clear();
    dispatching_ = false;
}

void Sim::Deliver(const PendingEvent& e, bool sideA) {
    const EventSide& self = sideA ? e.a : e.b;
    const EventSide& other = sideA ? e.b : e.a;
    Collision info;
    info.collider = self.collider;
    info.other = other.collider;
    info.otherObject = Object(other.object);
    info.otherBody = other.body;
    // The stored values are from A's view. A normal of (0, 1) reaches side B as (0, -1), so it
    // points towards the other collider for both.
    float sign = sideA ? 1.0f : -1.0f;
    info.relativeVelocity = e.relativeVelocity * sign;
    info.normal = e.normal * sign;
    info.point = e.point;

    ListenerCache* cache = nullptr;
    if (self.slot >= 0 && self.slot < static_cast<int>(colliders.size())) {
        auto& r = colliders[static_cast<size_t>(self.slot)];
        // The slot may have been freed or reused since the event was queued. If its handle no
        // longer matches, the cache stays null and SendTo looks through the components directly.
        if (r.live && r.ref == self.collider) cache = &r.listeners;
    }
    SendTo(self.object, cache, e.kind, info);
    // A body on the collider's own object was already served by the first SendTo; a second call
    // would deliver the event twice.
    if (doomed_ || self.bodyObject.IsNone() || self.bodyObject == self.object) return;
    ListenerCache* bodyCache = nullptr;
    if (self.bodySlot >= 0 && self.bodySlot < static_cast<int>(bodies.size())) {
        auto& b = bodies[static_cast<size_t>(self.bodySlot)];
        if (b.live && b.ref == self.body) bodyCache = &b.listeners;
    }
    SendTo(self.bodyObject, bodyCache, e.kind, info);
}

void Sim::SendTo(ObjectId id, ListenerCache* cache, EventKind kind, const Collision& info) {
    Object o(id);
    if (!o.IsAlive() || o.IsDestroying() || !o.ActiveInHierarchy()) return;
    // A copy: handlers may add components or colliders, which moves the cached lists.
    std::array<std::pair<ComponentId, ContactListener*>, 16> local;
    std::vector<std::pair<ComponentId, ContactListener*>> more;
    size_t n = 0;
    auto add = [&](ComponentId cid, ContactListener* l) {
        // The first 16 listeners stay on the stack; the 17th and later ones go to the vector.
        if (n < local.size()) local[n++] = {cid, l};
        else more.emplace_back(cid, l);
    };
    if (cache) {
        cache->Refresh(id);
        for (auto& [cid, l] : cache->list) add(cid, l);
    } else {
        for (ComponentId cid : o.ComponentIds())
            if (auto* l = dynamic_cast<ContactListener*>(detail::ComponentPtr(cid))) add(cid, l);
    }
    auto call = [&](ComponentId cid, ContactListener* l) {
        Component* c = detail::ComponentPtr(cid);
        // Checked before each call, since an earlier listener may have destroyed this component or
        // deactivated the object. The listener pointer is not used until this passes.
        if (!c || World::IsComponentDestroying(c) || !o.ActiveInHierarchy()) return;
        // Read before the call, because the handler may destroy the component and the log lines
        // still need the name.
        const char* type = c->TypeName();
        // Exceptions end here, so the remaining listeners still run and Dispatch reaches the lines
        // that clear the queue and dispatching_.
        try {
            switch (kind) {
                case EventKind::TriggerEnter: l->OnTriggerEnter(info); break;
                case EventKind::TriggerStay: l->OnTriggerStay(info); break;
                case EventKind::TriggerExit: l->OnTriggerExit(info); break;
                case EventKind::CollisionEnter: l->OnCollisionEnter(info); break;
                case EventKind::CollisionExit: l->OnCollisionExit(info); break;
            }
        } catch (const std::exception& ex) {
            Log::Exception(std::string(type) + "." + KindName(kind) + ": " + ex.what());
        } catch (...) {
            Log::Exception(std::string(type) + "." + KindName(kind) + ": unknown failure");
        }
    };
    // Once doomed_ is set, no further listener is called and control returns to Dispatch.
    for (size_t k = 0; k < n && !doomed_; ++k) call(local[k].first, local[k].second);
    for (size_t k = 0; k < more.size() && !doomed_; ++k) call(more[k].first, more[k].second);
}

}  // namespace engine::phys
