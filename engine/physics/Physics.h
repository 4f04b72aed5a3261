#pragma once
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Ref<Collider> collider;
    Vector2 point;
    Vector2 normal;         // surface normal; against the ray for a ray that starts inside
    float distance = 0.0f;  // from the ray's origin; 0 when it starts inside the collider
    Object object() const { return collider ? collider->object() : Object(); }
    Transform transform() const { return collider ? collider->transform() : Transform(); }
};

// The 2D physics world: settings, stepping and queries.
//
// The engine steps it once per fixed step (Time::FixedDeltaTime), after the components'
// fixed updates: transforms of static and kinematic bodies and of body-less colliders that
// moved are copied in, the simulation runs, dynamic bodies are written back to their
// transforms, trigger overlaps are found, and then the contact events of the step are
// delivered. Events raised outside a step (a collider disabled, deactivated or destroyed)
// are delivered with the next step's, or before the next frame's update at the latest.
// No exit events are delivered for pairs whose collider died with its scene's unload.
//
// Queries include triggers and see every collider at its place after the last step (or the
// last SyncTransforms). Hits that share a distance come in collider creation order, the
// order the colliders were added; when more hits exist than the buffer holds, the earliest
// in that order are kept.
class Physics {
public:
    static constexpr int kLayerCount = 32;

    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);
    static void SetIterations(int velocity, int position);
    // Whether colliders on two layers meet (contacts, triggers); all pairs do by default.
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static bool GetLayerCollision(int layerA, int layerB);
    // The project's collision rows, each naming the only layers its layer meets. They are read
    // from DefaultLayerFile() when the world first needs them and hold again after every engine
    // reset; a file that cannot be read leaves every layer meeting every layer.
    static bool LoadLayerRows(const std::filesystem::path& file);
    static std::filesystem::path DefaultLayerFile();

    // One whole step of dt seconds; the engine calls it every fixed step.
    static void Step(float dt);
    // Copies moved transforms into the world now, for queries made before the next step: call it
    // after moving an object (or a parent of it) and before querying in the same frame.
    static void SyncTransforms();

    // Every collider containing the point, in creation order. Returns how many were written.
    static int OverlapPoint(Vector2 point, std::span<Ref<Collider>> out, uint32_t layerMask = kAllLayers);
    // The first collider at the point in creation order, or none.
    static Ref<Collider> ColliderAt(Vector2 point, uint32_t layerMask = kAllLayers);
    // Hits along the ray, nearest first; colliders containing the origin come first at
    // distance 0. A zero direction gives those alone.
    static int Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit> out, float distance = kUnlimited,
                       uint32_t layerMask = kAllLayers);
    static std::vector<RaycastHit> RaycastAll(Vector2 origin, Vector2 direction, float distance = kUnlimited,
                                              uint32_t layerMask = kAllLayers);
    // Every collider overlapping a box of the given centre, size and angle, in creation order.
    static int OverlapBox(Vector2 center, Vector2 size, float angleDegrees, std::span<Ref<Collider>> out,
                          uint32_t layerMask = kAllLayers);
    static std::vector<Ref<Collider>> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                                    uint32_t layerMask = kAllLayers);
};

}  // namespace engine
