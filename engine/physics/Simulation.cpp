/*
 * Mirrors bodies, colliders and joints into one Box2D world and carries the results back.
 * Components register in slot tables; enabling a collider or joint marks it, and Flush and
 * CreateJoints build the Box2D objects later. A step copies moved transforms in, applies forces,
 * runs Box2D, writes poses back, finds trigger overlaps and dispatches events, in that order. A
 * collider hangs on the nearest simulated body at or above its object, or else on a static holder
 * body of its own. A generation number makes slots from a torn-down world count as stale.
 */
#include "engine/physics/Simulation.h"

#include "engine/physics/LayerRows.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine::phys {
namespace {

Sim* g_sim = nullptr;  // never freed at exit: components destroyed late still reach it
// A new joint holds generation 0, so counting from 1 keeps it apart from the first world.
uint32_t g_nextGeneration = 1;

// Below this half size (or radius) a collider has no shape: Box2D needs a real area.
constexpr float kMinExtent = 1e-3f;
// A dynamic body without fixtures still needs some rotational inertia.
constexpr float kBareInertia = 0.1f;

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_staticBody;
}

// Expresses a world pose in a body's frame: the origin loses the body's position and rotation, the
// axes only its rotation, and scale stays in the axis lengths. With the body at (10, 0) turned by
// 90 degrees, a world origin of (10, 2) becomes (2, 0).
Frame ToLocal(const Affine& w, const b2Transform& xf) {
    Frame f;
    f.o = V2(b2MulT(xf.q, b2Vec2(w.o.x - xf.p.x, w.o.y - xf.p.y)));
    f.x = V2(b2MulT(xf.q, B2(w.x)));
    f.y = V2(b2MulT(xf.q, B2(w.y)));
    return f;
}

// The tolerance grows with the values: about 0.0002 near 1 and about 0.1 near 1000. NaN is near
// nothing.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.0f + std::max(std::fabs(a), std::fabs(b))); }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
bool Near(const Frame& a, const Frame& b) { return Near(a.o, b.o) && Near(a.x, b.x) && Near(a.y, b.y); }

// Moves a body placed by its transform; what rests on it must notice.
void Teleport(b2Body* body, b2Vec2 position, float angle) {
    body->SetTransform(position, angle);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    // The contact list still names what touched the body before the move, since SetTransform
    // removes no contacts.
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// The lower slot goes into the upper half, so a pair has one key whichever side finds it: (7, 3)
// and (3, 7) both give 3 << 32 | 7.
uint64_t PairKey(int a, int b) {
    auto lo = static_cast<uint64_t>(std::min(a, b));
    auto hi = static_cast<uint64_t>(std::max(a, b));
    return (lo << 32) | hi;
}
int PairLow(uint64_t key) { return static_cast<int>(key >> 32); }
int PairHigh(uint64_t key) { return static_cast<int>(key & 0xFFFFFFFFu); }

}  // namespace

bool ShapesOverlap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(a, 0);
    in.proxyB.Set(b, 0);
    // Box2D gives polygons a thin skin as their radius. Without it, boxes that are a hair apart do
    // not count as overlapping; circles keep their real radius.
    if (a->GetType() == b2Shape::e_polygon) in.proxyA.m_radius = 0.0f;
    if (b->GetType() == b2Shape::e_polygon) in.proxyB.m_radius = 0.0f;
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = true;
    b2SimplexCache cache;
    // A count of zero marks the cache as empty, so b2Distance does not start from uninitialised
    // indices.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance < 10.0f * b2_epsilon;
}

Settings::Settings() {
    matrix.fill(0xFFFFFFFFu);
    ApplyProjectRows(matrix);
}

Settings& Config() {
    static Settings settings;
    return settings;
}

Affine WorldAffine(ObjectId id) {
    // The transform's kept world pose: the same floats as long as the hierarchy is unchanged, so
    // a cached copy compares equal.
    Transform t(id);
    Vector3 pos = t.Position();
    Quaternion rot = t.Rotation();
    Vector3 scale = t.LossyScale();
    Affine a;
    a.o = {pos.x, pos.y};
    a.z = pos.z;
    Vector3 ax = rot * Vector3{1.0f, 0.0f, 0.0f};
    Vector3 ay = rot * Vector3{0.0f, 1.0f, 0.0f};
    // The x axis is kept unscaled as well: a zero scale.x would leave a.x without a direction, and
    // a negative one would turn it by 180 degrees.
    a.axis = {ax.x, ax.y};
    a.x = Vector2{ax.x, ax.y} * scale.x;
    a.y = Vector2{ay.x, ay.y} * scale.y;
    return a;
}

// While a component is being disabled on its way to destruction, the events it raises carry
// its scene, so a scene unload can take them back.
struct CauseScope {
    Sim& sim;
    bool oldDestroy;
    int oldScene;
    CauseScope(Sim& s, const Component* c) : sim(s), oldDestroy(s.causeDestroy_), oldScene(s.causeScene_) {
        Object o = c->object();
        if (World::IsComponentDestroying(c) || o.IsDestroying()) {
            sim.causeDestroy_ = true;
            sim.causeScene_ = o.GetScene().Handle();
        }
    }
    // Restores the outer values instead of clearing them, so scopes can nest.
    ~CauseScope() {
        sim.causeDestroy_ = oldDestroy;
        sim.causeScene_ = oldScene;
    }
    CauseScope(const CauseScope&) = delete;
    CauseScope& operator=(const CauseScope&) = delete;
};

// ---- Lifetime ---------------------------------------------------------------------------------

Sim::Sim() : world_(B2(Config().gravity)), generation_(g_nextGeneration++) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    world_.SetDestructionListener(this);
    b2BodyDef def;
    // A static body at the origin, to which joints without a connected body are pinned.
    ground_ = world_.CreateBody(&def);
    hits.reserve(64);
    events_.reserve(256);
    // Goes through Get(), so a world that was torn down but is still dispatching is not told.
    sceneToken_ = SceneManager::SceneUnloaded().Add([](Scene scene) {
        if (auto* s = Get()) s->SceneUnloaded(scene.Handle());
    });
}

Sim::~Sim() {
    SceneManager::SceneUnloaded().Remove(sceneToken_);
    // world_ is destroyed after this body has run, so these callbacks are cut before the Sim they
    // point to comes apart.
    world_.SetContactListener(nullptr);
    world_.SetDestructionListener(nullptr);
}

Sim* Sim::Get() { return g_sim; }

Sim& Sim::Ensure() {
    // Kept per process, not per Sim: the hooks outlive a teardown and look up the current world.
    // Adding them again for a second world would run the step twice in each fixed step.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddHook(Phase::FixedStep, [] { Physics::Step(Time::FixedDeltaTime()); });
        // Events raised after the last step of a frame (a collider disabled in an update) are
        // delivered before the next frame's updates at the latest.
        Engine::AddHook(Phase::EarlyUpdate, [] {
            if (auto* s = Get()) s->Dispatch();
        }, -1000);
        Engine::AddResetHook([] {
            Teardown();
            // Fresh settings apply the project's layer rows again, and the next Sim takes its
            // gravity from them.
            Config() = Settings{};
        });
        World::ParentChanged().Add([](ObjectId id) {
            if (auto* s = Get()) s->SubtreeMoved(id);
        });
    }
    if (!g_sim) g_sim = new Sim();
    return *g_sim;
}

void Sim::Teardown() {
    Sim* s = g_sim;
    if (!s) return;
    // Cleared before anything is freed, so Get() gives nothing while the old world goes away.
    g_sim = nullptr;
    // A handler that resets the engine: the dispatch loop frees the world when it unwinds.
    if (s->dispatching_) s->doomed_ = true;
    else delete s;
}

// ---- Slots ------------------------------------------------------------------------------------

int Sim::ColliderSlot(const Collider* c) const {
    // A slot counts only if it was given out by this world, lies in range and still points back at
    // the same component. Otherwise the collider is unknown here and the result is -1.
    int i = c->slot_;
    if (c->simGeneration_ != generation_ || i < 0 || i >= static_cast<int>(colliders.size())) return -1;
    return colliders[static_cast<size_t>(i)].comp == c ? i : -1;
}

int Sim::BodySlot(const Body* b) const {
    int i = b->slot_;
    if (b->simGeneration_ != generation_ || i < 0 || i >= static_cast<int>(bodies.size())) return -1;
    return bodies[static_cast<size_t>(i)].comp == b ? i : -1;
}

int Sim::JointSlot(const HingeJoint* j) const {
    int i = j->slot_;
    if (j->simGeneration_ != generation_ || i < 0 || i >= static_cast<int>(joints_.size())) return -1;
    return joints_[static_cast<size_t>(i)].comp == j ? i : -1;
}

ColliderRec* Sim::RecOf(const Collider* c) {
    int i = ColliderSlot(c);
    return i < 0 ? nullptr : &colliders[static_cast<size_t>(i)];
}

// Null for an unknown body and also for a disabled one, which keeps its slot but has no b2Body.
b2Body* Sim::BodyOf(const Body* b) {
    int i = BodySlot(b);
    return i < 0 ? nullptr : bodies[static_cast<size_t>(i)].body;
}

b2RevoluteJoint* Sim::JointOf(const HingeJoint* j) {
    int i = JointSlot(j);
    return i < 0 ? nullptr : joints_[static_cast<size_t>(i)].joint;
}

// Reuses the slot freed last before growing the list. Slots are never shifted, because fixtures,
// pair keys and components refer to them by index. Growing may move the records, so a reference
// taken before this call must be fetched again.
template <typename Rec>
static int Allocate(std::vector<Rec>& list, std::vector<int>& free) {
    if (!free.empty()) {
        int i = free.back();
        free.pop_back();
        list[static_cast<size_t>(i)] = Rec{};
        return i;
    }
    list.emplace_back();
    return static_cast<int>(list.size() - 1);
}

// ---- Colliders --------------------------------------------------------------------------------

void Sim::EnableCollider(Collider* c) {
    // Registers the collider and marks it; the fixture is built by the next Flush, which looks for
    // the owning body then.
    int i = ColliderSlot(c);
    if (i < 0) {
        i = Allocate(colliders, freeColliders_);
        auto& r = colliders[static_cast<size_t>(i)];
        r.comp = c;
        r.ref = Ref<Collider>(c);
        r.object = c->object().Id();
        r.order = c->InstanceId();
        r.live = true;
        c->slot_ = i;
        c->simGeneration_ = generation_;
    }
    auto& r = colliders[static_cast<size_t>(i)];
    if (r.active) return;
    r.active = true;
    r.needsAttach = true;
    structureDirty_ = true;
}

void Sim::DisableCollider(Collider* c) {
    int i = ColliderSlot(c);
    if (i < 0 || !colliders[static_cast<size_t>(i)].active) return;
    // Opened before DropPairs, so the exit events queued there carry the cause.
    CauseScope cause(*this, c);
    auto& r = colliders[static_cast<size_t>(i)];
    r.active = false;
    r.needsAttach = false;
    r.built = false;
    DropPairs(i);
    DetachFixture(i);
    // Cleared after DetachFixture, which needs the owner to restore that body's mass.
    r.owner = -1;
}

void Sim::RemoveCollider(Collider* c, bool quiet) {
    int i = ColliderSlot(c);
    if (i < 0) return;
    if (quiet) {
        // From a destructor: no engine calls, no events.
        muted_ = true;
        auto& r = colliders[static_cast<size_t>(i)];
        r.active = false;
        DropPairs(i);
        DetachFixture(i);
        muted_ = false;
    } else {
        DisableCollider(c);
    }
    // A disabled collider keeps its holder for later; it is freed here, or in Attach once a body
    // takes the collider over. The record is reset before its slot goes on the free list, so the
    // next user starts clean.
    DestroyHolder(i);
    colliders[static_cast<size_t>(i)] = ColliderRec{};
    freeColliders_.push_back(i);
    c->slot_ = -1;
}

void Sim::ColliderChanged(Collider* c) {
    int i = ColliderSlot(c);
    if (i < 0) return;
    auto& r = colliders[static_cast<size_t>(i)];
    // An inactive collider needs no mark, since enabling it builds the shape from its current
    // fields.
    if (!r.active) return;
    r.shapeDirty = true;
    structureDirty_ = true;
}

// Climbs from the object to the root and returns the first body that is simulated. A disabled body
// is passed over, so its colliders go to one further up, or to none (-1).
int Sim::FindOwner(ObjectId id) {
    for (ObjectId cur = id; !cur.IsNone(); cur = World::ParentOf(cur)) {
        for (ComponentId cid : Object(cur).ComponentIds()) {
            auto* b = dynamic_cast<Body*>(detail::ComponentPtr(cid));
            if (!b) continue;
            int s = BodySlot(b);
            if (s >= 0 && bodies[static_cast<size_t>(s)].body) return s;
        }
    }
    return -1;
}

void Sim::Attach(int i) {
    auto& r = colliders[static_cast<size_t>(i)];
    r.needsAttach = false;
    int owner = FindOwner(r.object);
    // Nothing to rebuild, as after a reparent that leaves the collider under the same body. A
    // changed pose is left to SyncPoses.
    if (r.built && owner == r.owner && !r.shapeDirty) return;
    // Runs while r.owner still names the old body, whose mass has to be restored without this
    // shape.
    DetachFixture(i);
    if (owner >= 0) DestroyHolder(i);
    r.owner = owner;
    Build(i);
}

void Sim::Build(int i) {
    auto& r = colliders[static_cast<size_t>(i)];
    Affine w = WorldAffine(r.object);
    r.lastWorld = w;
    r.layer = Object(r.object).Layer();
    r.shapeDirty = false;
    // Set even if the shape turns out too small for a fixture, so SyncPoses keeps watching the
    // collider and builds it once its scale has grown.
    r.built = true;
    b2Body* body;
    if (r.owner >= 0) {
        body = bodies[static_cast<size_t>(r.owner)].body;
    } else {
        // A collider without a body gets its own static b2Body, which is kept and moved by later
        // builds.
        if (!r.holder) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = B2(w.o);
            def.angle = AxisAngle(w);
            r.holder = world_.CreateBody(&def);
        } else {
            r.holder->SetTransform(B2(w.o), AxisAngle(w));
        }
        body = r.holder;
    }
    // CreateFixture builds the shape from this frame, and SyncPoses compares against it to see
    // whether the shape has changed.
    r.local = ToLocal(w, body->GetTransform());
    CreateFixture(i, body);
}

void Sim::CreateFixture(int i, b2Body* body) {
    auto& r = colliders[static_cast<size_t>(i)];
    const Collider& c = *r.comp;
    const Frame& L = r.local;
    r.trigger = c.trigger_;
    // L.x and L.y contain the scale: an offset of (1, 0) at scale 2 lands 2 units from the
    // object's origin.
    b2Vec2 center = B2(L.o + L.x * c.offset_.x + L.y * c.offset_.y);
    b2PolygonShape box;
    b2CircleShape circle;
    const b2Shape* shape = nullptr;
    if (c.kind_ == Collider::Kind::Box) {
        // Half extents come from axis lengths, so mirrored scales work: size 4 at scale 0.5 gives
        // 0.5 * 4 * 0.5 = 1.
        float hx = L.x.Length() * std::fabs(c.size_.x) * 0.5f;
        float hy = L.y.Length() * std::fabs(c.size_.y) * 0.5f;
        if (hx >= kMinExtent && hy >= kMinExtent) {
            // The box follows the local x axis alone; skew from a scaled, rotated parent is not
            // reproduced.
            box.SetAsBox(hx, hy, center, std::atan2(L.x.y, L.x.x));
            shape = &box;
        }
    } else {
        // A circle stays a circle, and the larger axis scale wins: radius 1 at scale (2, 3) gives
        // 3.
        float radius = std::fabs(c.radius_) * std::max(L.x.Length(), L.y.Length());
        if (radius >= kMinExtent) {
            circle.m_p = center;
            circle.m_radius = radius;
            shape = &circle;
        }
    }
    if (!shape) return;
    b2FixtureDef def;
    def.shape = shape;
    // Equal density shares mass between a body's shapes by area; ApplyMass then scales the total
    // to the body's own mass.
    def.density = 1.0f;
    def.friction = c.material_.friction;
    def.restitution = c.material_.bounciness;
    def.isSensor = c.trigger_;
    // Stored as slot + 1, which keeps slot 0 apart from a fixture whose user data is 0.
    def.userData.pointer = static_cast<uintptr_t>(i) + 1;
    r.fixture = body->CreateFixture(&def);
    body->SetAwake(true);
    if (r.owner >= 0) ApplyMass(r.owner);
}

void Sim::DetachFixture(int i) {
    auto& r = colliders[static_cast<size_t>(i)];
    if (!r.fixture) return;
    b2Fixture* f = r.fixture;
    // Cleared first, because DestroyFixture ends contacts and so calls back into this Sim, which
    // must not find the dying fixture in the record.
    r.fixture = nullptr;
    b2Body* body = f->GetBody();
    // Box2D leaves sleeping bodies hanging where a support vanished.
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) e->other->SetAwake(true);
    body->DestroyFixture(f);
    // DestroyFixture recomputes the mass from the remaining shapes, so the set mass has to be put
    // back.
    if (r.owner >= 0) ApplyMass(r.owner);
}

void Sim::DestroyHolder(int i) {
    auto& r = colliders[static_cast<size_t>(i)];
    if (!r.holder) return;
    b2Body* h = r.holder;
    r.holder = nullptr;
    world_.DestroyBody(h);
}

void Sim::MarkSubtree(ObjectId root) {
    World::VisitDepthFirst(root, false, [this](ObjectId id) {
        for (ComponentId cid : Object(id).ComponentIds()) {
            auto* c = dynamic_cast<Collider*>(detail::ComponentPtr(cid));
            if (!c) continue;
            int i = ColliderSlot(c);
            if (i >= 0 && colliders[static_cast<size_t>(i)].active) {
                // Only a mark: Attach finds out whether the owner really changed.
                colliders[static_cast<size_t>(i)].needsAttach = true;
                structureDirty_ = true;
            }
        }
        return true;
    });
}

// A new parent can put the colliders below under another body, or under none.
void Sim::SubtreeMoved(ObjectId root) { MarkSubtree(root); }

// ---- Bodies -----------------------------------------------------------------------------------

void Sim::EnableBody(Body* b) {
    int s = BodySlot(b);
    if (s < 0) {
        s = Allocate(bodies, freeBodies_);
        auto& r = bodies[static_cast<size_t>(s)];
        r.comp = b;
        r.ref = Ref<Body>(b);
        r.object = b->object().Id();
        r.live = true;
        b->slot_ = s;
        b->simGeneration_ = generation_;
    }
    auto& r = bodies[static_cast<size_t>(s)];
    if (r.body) return;
    Affine w = WorldAffine(r.object);
    b2BodyDef def;
    def.type = ToB2(b->type_);
    def.position = B2(w.o);
    def.angle = AxisAngle(w);
    def.fixedRotation = b->freezeRotation_;
    def.bullet = b->continuous_;
    def.gravityScale = b->gravityScale_;
    // Velocities saved by DisableBody come back here, converted from degrees to radians for the
    // spin.
    if (b->type_ != BodyType::Static) {
        def.linearVelocity = B2(b->velocity_);
        def.angularVelocity = b->freezeRotation_ ? 0.0f : b->angularVelocity_ * kDeg2Rad;
    }
    // Made at once and not at the next Flush, because FindOwner accepts only bodies that have a
    // b2Body.
    r.body = world_.CreateBody(&def);
    r.lastWorld = w;
    // The pose Box2D was given. WriteBack compares with it to tell whether the simulation moved
    // the body.
    r.simPos = def.position;
    r.simAngle = def.angle;
    ApplyMass(s);
    // Colliders below may hang on holders or on a body further up; the next Flush moves them to
    // this body where it is the nearest.
    MarkSubtree(r.object);
    structureDirty_ = true;
    jointsDirty_ = true;
}

void Sim::DisableBody(Body* b) {
    int s = BodySlot(b);
    if (s < 0 || !bodies[static_cast<size_t>(s)].body) return;
    CauseScope cause(*this, b);
    auto& r = bodies[static_cast<size_t>(s)];
    b2Body* body = r.body;
    // Saved before the b2Body goes, so that a body enabled again resumes its motion.
    b->velocity_ = V2(body->GetLinearVelocity());
    b->angularVelocity_ = body->GetAngularVelocity() * kRad2Deg;
    // Detaching one by one clears the records and wakes what rested on the shapes. Trigger pairs
    // are kept: active colliders are attached elsewhere by the next Flush, and TriggerPass then
    // turns their pairs into stays or exits.
    for (size_t i = 0; i < colliders.size(); ++i) {
        auto& c = colliders[i];
        if (!c.live || c.owner != s) continue;
        c.owner = -1;  // first, so detaching does not recompute this body's mass
        DetachFixture(static_cast<int>(i));
        c.built = false;
        if (c.active) {
            c.needsAttach = true;
            structureDirty_ = true;
        }
    }
    r.body = nullptr;
    // Destroying a body also destroys its joints; Box2D reports them through SayGoodbye, which
    // clears their records.
    world_.DestroyBody(body);
    jointsDirty_ = true;
}

void Sim::RemoveBody(Body* b, bool quiet) {
    int s = BodySlot(b);
    if (s < 0) return;
    if (quiet) {
        // Does the work of DisableBody without the cause scope, which would call into the engine,
        // and without writing velocities back to the component.
        muted_ = true;
        auto& r = bodies[static_cast<size_t>(s)];
        if (r.body) {
            for (size_t i = 0; i < colliders.size(); ++i) {
                auto& c = colliders[i];
                if (!c.live || c.owner != s) continue;
                c.owner = -1;
                DetachFixture(static_cast<int>(i));
                c.built = false;
                c.needsAttach = c.active;
            }
            b2Body* body = r.body;
            r.body = nullptr;
            world_.DestroyBody(body);
        }
        muted_ = false;
    } else {
        DisableBody(b);
    }
    bodies[static_cast<size_t>(s)] = BodyRec{};
    freeBodies_.push_back(s);
    b->slot_ = -1;
}

void Sim::BodyChanged(Body* b) {
    int s = BodySlot(b);
    if (s < 0) return;
    b2Body* body = bodies[static_cast<size_t>(s)].body;
    // A disabled body picks up its fields when it is enabled again.
    if (!body) return;
    b2BodyType type = ToB2(b->type_);
    if (body->GetType() != type) body->SetType(type);
    body->SetGravityScale(b->gravityScale_);
    if (body->IsFixedRotation() != b->freezeRotation_) body->SetFixedRotation(b->freezeRotation_);
    body->SetBullet(b->continuous_);
    // Changing the type or the fixed rotation makes Box2D recompute the mass from the shapes, so
    // the set mass goes on last.
    ApplyMass(s);
}

void Sim::ApplyMass(int s) {
    auto& r = bodies[static_cast<size_t>(s)];
    b2Body* body = r.body;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // The game's forces are tuned for a set mass, not for one that grows with the shapes.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    // Box2D turns a mass of zero or less into 1; the small floor keeps such a body light.
    float mass = std::max(r.comp->mass_, 1e-4f);
    if (md.mass > 0.0f) {
        // Inertia grows in proportion to mass: shapes with mass 4 and inertia 2 on a body of mass
        // 1 give 2 * 1 / 4 = 0.5. The centre of mass stays where the shapes put it.
        md.I *= mass / md.mass;
    } else {
        md.center.SetZero();
        md.I = mass * kBareInertia;
    }
    md.mass = mass;
    body->SetMassData(&md);
}

// ---- Joints -----------------------------------------------------------------------------------

void Sim::EnableJoint(HingeJoint* j) {
    int s = JointSlot(j);
    if (s < 0) {
        s = Allocate(joints_, freeJoints_);
        auto& r = joints_[static_cast<size_t>(s)];
        r.comp = j;
        r.object = j->object().Id();
        r.live = true;
        j->slot_ = s;
        j->simGeneration_ = generation_;
    }
    // The joint is made at the end of the next SyncPoses, when both bodies stand at their current
    // poses.
    joints_[static_cast<size_t>(s)].active = true;
    jointsDirty_ = true;
}

void Sim::DisableJoint(HingeJoint* j) {
    int s = JointSlot(j);
    if (s < 0) return;
    auto& r = joints_[static_cast<size_t>(s)];
    r.active = false;
    if (r.joint) {
        b2Joint* joint = r.joint;
        r.joint = nullptr;
        world_.DestroyJoint(joint);
    }
}

void Sim::RemoveJoint(HingeJoint* j) {
    int s = JointSlot(j);
    if (s < 0) return;
    DisableJoint(j);
    joints_[static_cast<size_t>(s)] = JointRec{};
    freeJoints_.push_back(s);
    // From here on JointSlot gives -1, so removal from OnDestroy and again from the destructor
    // does no harm.
    j->slot_ = -1;
}

void Sim::JointChanged(HingeJoint* j) {
    int s = JointSlot(j);
    if (s < 0) return;
    auto& r = joints_[static_cast<size_t>(s)];
    // Bodies and anchors of a Box2D joint are fixed once it is made, so it is dropped here and
    // built again from the component's fields.
    if (r.joint) {
        b2Joint* joint = r.joint;
        r.joint = nullptr;
        world_.DestroyJoint(joint);
    }
    jointsDirty_ = true;
}

void Sim::CreateJoints() {
    // Joints that must wait for a body are not retried at every sync; enabling a body sets the
    // flag again.
    jointsDirty_ = false;
    for (auto& r : joints_) {
        if (!r.live || !r.active || r.joint) continue;
        HingeJoint& j = *r.comp;
        Ref<Body> own = Object(r.object).GetComponent<Body>();
        b2Body* bodyB = own ? BodyOf(own.Get()) : nullptr;
        if (!bodyB) continue;
        b2Body* bodyA = ground_;
        if (!j.connected_.Id().IsNone()) {
            // Connected to a body that is gone or not simulated: wait, never pin to the world.
            bodyA = j.connected_ ? BodyOf(j.connected_.Get()) : nullptr;
            if (!bodyA) continue;
        }
        // Box2D cannot join a body to itself.
        if (bodyA == bodyB) continue;
        Vector3 anchor = Transform(r.object).TransformPoint(Vector3(j.anchor_));
        b2RevoluteJointDef def;
        // Initialize takes the current angle between the bodies as zero, so the limits below and
        // HingeJoint::Angle count from this moment.
        def.Initialize(bodyA, bodyB, b2Vec2(anchor.x, anchor.y));
        def.enableLimit = j.limits_;
        def.lowerAngle = j.lower_ * kDeg2Rad;
        def.upperAngle = j.upper_ * kDeg2Rad;
        r.joint = static_cast<b2RevoluteJoint*>(world_.CreateJoint(&def));
    }
}

// Box2D calls this for joints that die with one of their bodies, not for DestroyJoint. Without it
// the record would keep a dangling pointer. The dirty flag lets the joint be built again once both
// ends are back.
void Sim::SayGoodbye(b2Joint* joint) {
    for (auto& r : joints_)
        if (r.joint == joint) {
            r.joint = nullptr;
            jointsDirty_ = true;
        }
}

void Sim::SayGoodbye(b2Fixture* fixture) {
    int i = SlotOf(fixture);
    // Cleared only if the record still holds this very fixture, as the slot may belong to another
    // one by now.
    if (i >= 0 && i < static_cast<int>(colliders.size()) && colliders[static_cast<size_t>(i)].fixture == fixture)
        colliders[static_cast<size_t>(i)].fixture = nullptr;
}

// ---- Stepping ---------------------------------------------------------------------------------

void Sim::Flush() {
    if (!structureDirty_) return;
    // Cleared before the loop, so a mark set while attaching lasts until the next Flush.
    structureDirty_ = false;
    for (size_t i = 0; i < colliders.size(); ++i) {
        auto& r = colliders[i];
        if (r.live && r.active && (r.needsAttach || r.shapeDirty)) Attach(static_cast<int>(i));
    }
    if (refilter_) {
        refilter_ = false;
        // Sleeping bodies would not notice pairs that may meet now.
        for (auto& r : colliders)
            if (r.fixture) {
                r.fixture->Refilter();
                r.fixture->GetBody()->SetAwake(true);
            }
    }
}

// A scrolled room moves every body and collider under its root by one offset. Teleporting each
// would re-insert every proxy into the broad-phase; shifting the world's origin moves them all at
// once, and only what stayed behind is teleported back (its remembered pose is dropped so the
// pass below does it).
void Sim::ShiftCommonMove() {
    using Moved = PoseMove;
    std::vector<Moved>& list = shiftScratch_;
    list.clear();
    for (auto& r : bodies)
        if (r.live && r.body) list.push_back({&r.lastWorld, r.body, &r.simPos, WorldAffine(r.object)});
    // Colliders on a body are left out, since their fixtures move along with it.
    for (auto& r : colliders)
        if (r.live && r.active && r.built && r.owner < 0 && r.holder)
            list.push_back({&r.lastWorld, r.holder, nullptr, WorldAffine(r.object)});
    auto sameLinear = [](const Affine& a, const Affine& b) { return a.x == b.x && a.y == b.y && a.axis == b.axis; };
    const Moved* first = nullptr;
    for (const auto& m : list)
        if (!m.now.SamePlace(*m.last) && sameLinear(m.now, *m.last)) {
            first = &m;
            break;
        }
    if (!first) return;
    // The first entry that moved without turning or scaling supplies the candidate offset, and the
    // others are measured against it.
    Vector2 d = first->now.o - first->last->o;
    auto matches = [&](const Moved& m) { return sameLinear(m.now, *m.last) && Near(m.now.o - m.last->o, d); };
    size_t matched = 0, still = 0;
    for (const auto& m : list) {
        if (m.now.SamePlace(*m.last)) ++still;
        else if (matches(m)) ++matched;
    }
    constexpr size_t kWorthShifting = 8;
    // Whatever stood still must be teleported back after a shift, so the movers have to outnumber
    // it: 20 moved and 5 still is worth it, 20 and 20 is not.
    if (matched < kWorthShifting || matched <= still) return;
    // ShiftOrigin subtracts its argument from positions, so the negated offset moves everything by
    // +d.
    world_.ShiftOrigin(B2(Vector2{-d.x, -d.y}));
    for (auto& m : list) {
        b2Vec2 p = m.body->GetPosition();
        // The offset matched only within a tolerance, and a body may have drifted from its
        // transform, so the shifted position is checked against the real one.
        bool inPlace = matches(m) && std::fabs(p.x - m.now.o.x) <= 1e-4f && std::fabs(p.y - m.now.o.y) <= 1e-4f;
        if (inPlace) {
            *m.last = m.now;
            // Without this, WriteBack would mistake the shift for motion made by the simulation.
            if (m.simPos) *m.simPos = p;
        } else {
            m.last->o = {std::nanf(""), 0.0f};  // never the same place: teleported below
        }
    }
}

void Sim::SyncPoses() {
    ShiftCommonMove();
    // Bodies first: colliders are placed relative to them.
    for (auto& r : bodies) {
        if (!r.live || !r.body) continue;
        Affine w = WorldAffine(r.object);
        // A difference means the game moved the transform, because WriteBack refreshes lastWorld
        // after its own changes.
        if (!w.SamePlace(r.lastWorld)) {
            float angle = AxisAngle(w);
            Teleport(r.body, B2(w.o), angle);
            r.simPos = B2(w.o);
            r.simAngle = angle;
        }
        r.lastWorld = w;
    }
    // Runs after the bodies are placed, so new fixtures are measured against current body poses,
    // and before the loop below, which collects those fixtures.
    Flush();
    triggers_.clear();
    moving_.clear();
    for (size_t k = 0; k < colliders.size(); ++k) {
        auto& r = colliders[k];
        if (!r.live || !r.active || !r.built) continue;
        int i = static_cast<int>(k);
        int layer = Object(r.object).Layer();
        // Layers are compared at each sync, and a change makes Box2D filter the fixture's contacts
        // again.
        if (layer != r.layer) {
            r.layer = layer;
            if (r.fixture) {
                r.fixture->Refilter();
                r.fixture->GetBody()->SetAwake(true);
            }
        }
        b2Body* frame;
        Affine w;
        if (r.owner >= 0) {
            const auto& b = bodies[static_cast<size_t>(r.owner)];
            // The body loop has just read this object's pose, so it is reused.
            w = r.object == b.object ? b.lastWorld : WorldAffine(r.object);
            frame = b.body;
        } else {
            w = WorldAffine(r.object);
            frame = r.holder;
        }
        if (!w.SamePlace(r.lastWorld)) {
            if (r.owner < 0) Teleport(r.holder, B2(w.o), AxisAngle(w));
            // A collider that moves rigidly with its body keeps its local frame up to rounding,
            // and with it its fixture and contacts.
            Frame local = ToLocal(w, frame->GetTransform());
            if (!Near(local, r.local)) {
                // Scale or placement within the body changed: the shape itself is different.
                r.local = local;
                DetachFixture(i);
                CreateFixture(i, frame);
            }
            r.lastWorld = w;
        }
        if (!r.fixture) continue;
        if (r.trigger) triggers_.push_back(i);
        if (r.fixture->GetBody()->GetType() != b2_staticBody) moving_.push_back(i);
    }
    // Last, because anchors are taken from bodies that already stand at their current poses.
    if (jointsDirty_) CreateJoints();
}

void Sim::Step(float dt) {
    SyncPoses();
    for (auto& r : bodies) {
        if (!r.live) continue;
        Body& b = *r.comp;
        if (r.body && r.body->GetType() == b2_dynamicBody) {
            if (b.pendingForce_ != Vector2{}) r.body->ApplyForceToCenter(B2(b.pendingForce_), true);
            if (b.pendingImpulse_ != Vector2{}) r.body->ApplyLinearImpulseToCenter(B2(b.pendingImpulse_), true);
        }
        // Also cleared for bodies that are disabled or not dynamic, so an old push does not fire
        // once they become dynamic.
        b.pendingForce_ = {};
        b.pendingImpulse_ = {};
    }
    world_.Step(dt, Config().velocityIterations, Config().positionIterations);
    // Transforms are updated before Dispatch, so event handlers see objects at their new places.
    WriteBack();
    TriggerPass();
    // Must stay last: a handler may reset the engine, and the dispatch loop then frees this Sim.
    Dispatch();
}

void Sim::WriteBack() {
    for (auto& r : bodies) {
        if (!r.live || !r.body || r.body->GetType() == b2_staticBody) continue;
        b2Vec2 p = r.body->GetPosition();
        float angle = r.body->GetAngle();
        // Compared exactly: a sleeping body keeps the same floats, so its transform is left
        // untouched.
        if (p == r.simPos && angle == r.simAngle) continue;
        Transform t(r.object);
        // Box2D knows only x and y; the depth comes from the last sync.
        t.SetPosition({p.x, p.y, r.lastWorld.z});
        // Only the turn since the last pose is added, so tilts about other axes survive: going
        // from 30 to 35 degrees turns the transform by 5.
        if (angle != r.simAngle)
            t.SetRotation(Quaternion::AngleAxis((angle - r.simAngle) * kRad2Deg, {0.0f, 0.0f, 1.0f}) * t.Rotation());
        r.simPos = p;
        r.simAngle = angle;
        // Read back instead of computed, so the next SyncPoses compares equal floats and does not
        // teleport the body.
        r.lastWorld = WorldAffine(r.object);
    }
}

namespace {

// Collects the overlap partners of one collider, whose properties TriggerPass puts into the fields
// before each query.
struct PairQuery final : b2QueryCallback {
    const std::vector<ColliderRec>* colliders = nullptr;
    std::vector<uint64_t>* out = nullptr;
    int q = -1;
    const b2Fixture* fixture = nullptr;
    const b2Body* body = nullptr;
    bool trigger = false;
    bool moving = false;
    int layer = 0;

    bool ReportFixture(b2Fixture* other) override {
        if (other == fixture) return true;
        const b2Body* otherBody = other->GetBody();
        if (otherBody == body) return true;  // one body never meets itself
        int o = Sim::SlotOf(other);
        if (o < 0) return true;
        const ColliderRec& r = (*colliders)[static_cast<size_t>(o)];
        if (!(trigger || r.trigger)) return true;
        if (!(moving || otherBody->GetType() != b2_staticBody)) return true;
        if (!LayersMeet(layer, r.layer)) return true;
        // The exact shape test is the costliest, so it follows the cheap filters.
        if (!ShapesOverlap(fixture->GetShape(), body->GetTransform(), other->GetShape(), otherBody->GetTransform()))
            return true;
        // If both colliders are queried, each finds the other; the equal keys are merged in
        // TriggerPass.
        out->push_back(PairKey(q, o));
        return true;
    }
};

}  // namespace

void Sim::TriggerPass() {
    // Box2D makes no contact between two non-dynamic bodies, so trigger overlaps are ours.
    // A pair needs a trigger and a non-static side; query from the smaller of those sets.
    nextPairs_.clear();
    if (!triggers_.empty() && !moving_.empty()) {
        // With 3 triggers and 200 moving colliders this makes 3 queries instead of 200.
        const auto& side = triggers_.size() <= moving_.size() ? triggers_ : moving_;
        PairQuery query;
        query.colliders = &colliders;
        query.out = &nextPairs_;
        for (int q : side) {
            const auto& r = colliders[static_cast<size_t>(q)];
            const b2Fixture* f = r.fixture;
            query.q = q;
            query.fixture = f;
            query.body = f->GetBody();
            query.trigger = r.trigger;
            query.moving = query.body->GetType() != b2_staticBody;
            query.layer = r.layer;
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, query.body->GetTransform(), 0);
            world_.QueryAABB(&query, box);
        }
        // The merge below needs both lists sorted and free of duplicates. pairs_ qualifies as the
        // previous result, and DropPairs keeps its order.
        std::sort(nextPairs_.begin(), nextPairs_.end());
        nextPairs_.erase(std::unique(nextPairs_.begin(), nextPairs_.end()), nextPairs_.end());
    }
    // Walks the old and new pairs side by side. With A < B < C, old {A, B} and new {B, C} give
    // exit A, enter C and stay B.
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < nextPairs_.size()) {
        if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i] < nextPairs_[j])) {
            QueueTrigger(EventKind::TriggerExit, PairLow(pairs_[i]), PairHigh(pairs_[i]));
            ++i;
        } else if (i == pairs_.size() || nextPairs_[j] < pairs_[i]) {
            QueueTrigger(EventKind::TriggerEnter, PairLow(nextPairs_[j]), PairHigh(nextPairs_[j]));
            ++j;
        } else {
            QueueTrigger(EventKind::TriggerStay, PairLow(pairs_[i]), PairHigh(pairs_[i]));
            ++i;
            ++j;
        }
    }
    // Swapping keeps both buffers allocated for the next step.
    pairs_.swap(nextPairs_);
}

// Queues an exit for each overlap of this slot and closes the gaps in place. It has to run before
// the slot is freed, or the next collider there would inherit the pairs.
void Sim::DropPairs(int i) {
    size_t kept = 0;
    for (uint64_t key : pairs_) {
        if (PairLow(key) == i || PairHigh(key) == i) QueueTrigger(EventKind::TriggerExit, PairLow(key), PairHigh(key));
        else pairs_[kept++] = key;
    }
    pairs_.resize(kept);
}

void Sim::LayersChanged() {
    refilter_ = true;
    // Needed too, because Flush returns early without it and would not reach the refilter.
    structureDirty_ = true;
}

void Sim::ApplyGravity() { world_.SetGravity(B2(Config().gravity)); }

void Sim::SceneUnloaded(int handle) {
    // Events are marked, not erased, so the positions of the others in the queue do not shift.
    for (auto& e : events_)
        if (e.fromDestroy && e.scene == handle) e.cancelled = true;
}

}  // namespace engine::phys
