#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {

// The store of every object and component and the lifecycle the frame loop drives.
// Game code uses Object, Transform and Component; facilities (physics, tweens, tasks, scene
// loading) use the notifications and the batch here.
class World {
public:
    // Destroys everything at once and clears all state; used between tests and at exit.
    static void Reset();

    // While a batch is open, added components are held back; closing it runs the created and
    // enabled hooks of everything added, in order. Scene loads and instantiation use it so that
    // every object exists before any created hook runs.
    static void BeginBatch();
    static void EndBatch();

    // Notifications for facilities that keep per-object state.
    static Event<ObjectId>& ObjectActivated();    // became active in hierarchy
    static Event<ObjectId>& ObjectDeactivated();  // stopped being active in hierarchy
    static Event<ObjectId>& ObjectDestroyed();    // about to be freed
    static Event<ComponentId>& ComponentDestroyed();
    static Event<ObjectId>& ParentChanged();

    // Frame loop entry points.
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void TickDelayedDestroys(float scaledDelta);
    static void FlushDestroys();
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    // Destroys every object of a scene now, kept objects excepted.
    static void DestroySceneNow(int sceneHandle);
    static void MoveRootsToScene(int fromScene, int toScene);

    // Queries used by the templates of Object.
    static ObjectId ParentOf(ObjectId id);
    static bool IsComponentDestroying(const Component* c);
    // visit returns false to stop.
    static void VisitDepthFirst(ObjectId root, bool includeInactive, const std::function<bool(ObjectId)>& visit);
    static void VisitAllObjects(const std::function<bool(ObjectId)>& visit);
    static size_t ObjectCount();
    static size_t ComponentCount();
};

}  // namespace engine
