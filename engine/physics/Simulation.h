#pragma once
// Private to engine/physics: the Box2D world behind the components and Physics.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/HingeJoint.h"

namespace engine::phys {

struct Settings {
    Vector2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    std::array<uint32_t, 32> matrix;  // bit b of row a: layers a and b meet
    Settings();
};
Settings& Config();
inline b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V2(b2Vec2 v) { return {v.x, v.y}; }
// Exact overlap: polygons without Box2D's collision skin, so touching means touching.
bool ShapesOverlap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb);
inline uint32_t LayerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
inline bool LayersMeet(int a, int b) { return (Config().matrix[static_cast<unsigned>(a) & 31u] & LayerBit(b)) != 0; }

// Placement of an object in the plane: origin, scaled x and y axes, and the unit x axis of the
// rotation alone (a body's frame ignores scale, so a mirrored object keeps its angle).
struct Affine {
    Vector2 o, x, y, axis;
    float z = 0.0f;
    bool SamePlace(const Affine& b) const { return o == b.o && x == b.x && y == b.y && axis == b.axis; }
};
Affine WorldAffine(ObjectId id);
inline float AxisAngle(const Affine& a) { return std::atan2(a.axis.y, a.axis.x); }

// A collider's placement in the frame of the Box2D body it hangs on.
struct Frame {
    Vector2 o, x, y;
};

// The contact listeners among an object's components, rebuilt only when its component list
// changes.
struct ListenerCache {
    ObjectId object;
    std::vector<ComponentId> seen;
    std::vector<std::pair<ComponentId, ContactListener*>> list;
    void Refresh(ObjectId id);
};

struct ColliderRec {
    Collider* comp = nullptr;
    Ref<Collider> ref;
    ObjectId object;
    uint64_t order = 0;  // creation order
    bool live = false;
    bool active = false;       // enabled on an active object
    bool needsAttach = false;  // owner to be resolved and fixture built
    bool shapeDirty = false;   // parameters changed; fixture to be rebuilt
    bool trigger = false;      // as built
    bool built = false;        // placed in the world (with or without a shape)
    int owner = -1;            // body slot; -1 when static
    b2Body* holder = nullptr;  // the hidden static body of a body-less collider
    b2Fixture* fixture = nullptr;
    int layer = 0;
    Affine lastWorld;
    Frame local;
    ListenerCache listeners;
};

struct BodyRec {
    Body* comp = nullptr;
    Ref<Body> ref;
    ObjectId object;
    bool live = false;
    b2Body* body = nullptr;
    Affine lastWorld;
    b2Vec2 simPos{0.0f, 0.0f};
    float simAngle = 0.0f;
    ListenerCache listeners;
};

// A pose the world-origin shift compares: where it was synced last and where it is now.
struct PoseMove {
    Affine* last;
    b2Body* body;
    b2Vec2* simPos;  // null for a collider's holder
    Affine now;
};

struct JointRec {
    HingeJoint* comp = nullptr;
    ObjectId object;
    bool live = false;
    bool active = false;
    b2RevoluteJoint* joint = nullptr;
};

enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct EventSide {
    Ref<Collider> collider;
    ObjectId object;
    Ref<Body> body;
    ObjectId bodyObject;
    int slot = -1;
    int bodySlot = -1;
};

struct PendingEvent {
    EventKind kind = EventKind::TriggerEnter;
    bool cancelled = false;
    bool fromDestroy = false;  // raised by a destroy; dropped when its scene unloads
    int scene = 0;
    EventSide a, b;
    Vector2 relativeVelocity;  // a's minus b's
    Vector2 point;
    Vector2 normal;  // from a towards b
};

struct QueryHit {
    int slot;
    float distance;
    b2Vec2 point;
    b2Vec2 normal;
    uint64_t order;
};

class Sim final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    Sim();
    ~Sim() override;
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    static Sim* Get();  // none until something physical exists
    static Sim& Ensure();
    static void Teardown();

    // Components.
    void EnableCollider(Collider* c);
    void DisableCollider(Collider* c);
    void RemoveCollider(Collider* c, bool quiet);
    void ColliderChanged(Collider* c);
    ColliderRec* RecOf(const Collider* c);

    void EnableBody(Body* b);
    void DisableBody(Body* b);
    void RemoveBody(Body* b, bool quiet);
    void BodyChanged(Body* b);
    b2Body* BodyOf(const Body* b);

    void EnableJoint(HingeJoint* j);
    void DisableJoint(HingeJoint* j);
    void RemoveJoint(HingeJoint* j);
    void JointChanged(HingeJoint* j);
    b2RevoluteJoint* JointOf(const HingeJoint* j);

    // World.
    void Flush();       // structural changes: attachments, rebuilt shapes, filters
    void SyncPoses();   // moved transforms into the world
    void ShiftCommonMove();
    void Step(float dt);
    void Dispatch();
    void LayersChanged();
    void SceneUnloaded(int handle);
    void SubtreeMoved(ObjectId root);
    void ApplyGravity();

    // Queries fill hits; the caller copies them out.
    void QueryPoint(b2Vec2 p, uint32_t mask);
    void QueryRay(b2Vec2 origin, b2Vec2 dir, float distance, uint32_t mask);
    void QueryBox(b2Vec2 center, b2Vec2 half, float angle, uint32_t mask);
    std::vector<QueryHit> hits;

    static int SlotOf(const b2Fixture* f) { return static_cast<int>(const_cast<b2Fixture*>(f)->GetUserData().pointer) - 1; }
    std::vector<ColliderRec> colliders;
    std::vector<BodyRec> bodies;

    // Box2D callbacks: recorded, delivered after the step.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

private:
    int ColliderSlot(const Collider* c) const;
    int BodySlot(const Body* b) const;
    int JointSlot(const HingeJoint* j) const;
    int FindOwner(ObjectId id);
    void Attach(int i);
    void Build(int i);
    void CreateFixture(int i, b2Body* body);
    void DetachFixture(int i);
    void DestroyHolder(int i);
    void ApplyMass(int bodySlot);
    void MarkSubtree(ObjectId root);
    void CreateJoints();
    void WriteBack();
    void TriggerPass();
    void DropPairs(int i);
    EventSide SideOf(int i) const;
    void QueueTrigger(EventKind kind, int a, int b);
    void QueueCollision(EventKind kind, b2Contact* contact);
    void Deliver(const PendingEvent& e, bool sideA);
    void SendTo(ObjectId id, ListenerCache* cache, EventKind kind, const Collision& info);

    b2World world_;
    b2Body* ground_ = nullptr;
    uint32_t generation_ = 0;
    std::vector<int> freeColliders_, freeBodies_;
    std::vector<JointRec> joints_;
    std::vector<int> freeJoints_;
    bool structureDirty_ = false;
    bool refilter_ = false;
    bool jointsDirty_ = false;

    // Trigger pairs as sorted keys (lower slot << 32 | higher slot).
    std::vector<uint64_t> pairs_, nextPairs_;
    std::vector<int> triggers_, moving_;
    std::vector<PoseMove> shiftScratch_;

    std::vector<PendingEvent> events_;
    bool dispatching_ = false;
    bool doomed_ = false;
    bool muted_ = false;
    bool causeDestroy_ = false;
    int causeScene_ = 0;
    uint64_t sceneToken_ = 0;

    friend struct CauseScope;
};

}  // namespace engine::phys
