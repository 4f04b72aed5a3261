/*
 * Owns the slots of objects and components and drives components through their lifecycle. Handles
 * pair a slot index with a generation, which freeing a slot raises so that old handles stop
 * resolving. AddComponentRaw files a component into the phase lists and the start queue; its
 * create and enable hooks run at once, when a batch ends or on activation, and the phase runners
 * skip it until RunStarts has started it. Object::Destroy only queues, and FlushDestroys removes.
 * Hooks can change the world midway, so lists are copied and handles looked up again after calling
 * out.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/WorldData.h"

namespace engine {
namespace detail {

WorldState& W() {
    static WorldState state;
    return state;
}

// Generation 0 means no object. If slot 5 is freed at generation 3 it moves on to 4, so an old
// handle {5, 3} gives null even after the slot is reused. The data sits on the heap, so the
// pointer survives growth of the slot vector, but not the object's destruction.
ObjectData* Data(ObjectId id) {
    auto& w = W();
    if (id.generation == 0 || id.index >= w.objects.size()) return nullptr;
    auto& slot = w.objects[id.index];
    return slot.generation == id.generation ? slot.data.get() : nullptr;
}

ObjectData& DataOrThrow(ObjectId id, const char* what) {
    if (auto* d = Data(id)) return *d;
    // Never returns: it aborts or throws, depending on the build, which is why no value follows.
    DeadHandleError(what);
}

Component* ComponentPtr(ComponentId id) {
    auto& w = W();
    if (id.generation == 0 || id.index >= w.components.size()) return nullptr;
    auto& slot = w.components[id.index];
    return slot.generation == id.generation ? slot.component.get() : nullptr;
}

bool IsComponentAlive(ComponentId id) { return ComponentPtr(id) != nullptr; }

void DeadHandleError(const char* what) {
    std::string text = std::string("Use of a destroyed object or component: ") + what;
    Log::Exception(text);
#ifdef SANDBOX_STRICT_HANDLES
    std::abort();
#else
    throw std::logic_error(text);
#endif
}

void DeadHandleWarning(const char* what) { Log::Warning(std::string("Destroyed handle read: ") + what); }

void LogHandlerFailure(const char* what) { Log::Exception(std::string("event handler: ") + what); }

namespace {

// Runs one hook; a failure is logged and never crosses into the caller.
template <typename F>
void Guard(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string(c->TypeName()) + "." + hook + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(c->TypeName()) + "." + hook + ": unknown failure");
    }
}

}  // namespace

}  // namespace detail

using namespace detail;

// Lifecycle helpers that need private access to Component live as World members in a
// nested struct, so the friend declaration covers them.
struct WorldAccess {
    static void Create(Component* c) {
        if (c->created_) return;
        // Set before the hook runs, so activity changes made inside OnCreate cannot run it a
        // second time.
        c->created_ = true;
        Guard(c, "OnCreate", [&] { c->OnCreate(); });
    }
    static void Enable(Component* c) {
        // Waits for OnCreate to have run. The enabledCalled_ flag pairs the hooks: OnEnable cannot
        // repeat until an OnDisable has come between, and Disable does nothing unless OnEnable was
        // called.
        if (c->enabledCalled_ || !c->enabled_ || !c->created_) return;
        c->enabledCalled_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    }
    static void Disable(Component* c) {
        if (!c->enabledCalled_) return;
        c->enabledCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    static void Start(Component* c) {
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
    static void Destroyed(Component* c) {
        // A component whose object was never active got no OnCreate, so it gets no OnDestroy
        // either.
        if (!c->created_) return;
        Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    static void Init(Component* c, ComponentId id, ObjectId owner, uint64_t instanceId) {
        c->id_ = id;
        c->owner_ = owner;
        c->instanceId_ = instanceId;
    }
    static bool Destroying(const Component* c) { return c->destroying_; }
    static void MarkDestroying(Component* c) { c->destroying_ = true; }
    static bool Started(const Component* c) { return c->started_; }
    // Update-style hooks need Start and OnEnable to have been called first.
    static bool Runnable(const Component* c) { return c->started_ && c->enabled_ && c->enabledCalled_; }
    static ObjectId Owner(const Component* c) { return c->owner_; }
};

namespace detail {

void SetCreationScene(int scene) { W().creationScene = scene; }
int CreationScene() { return W().creationScene; }

// Carries the whole subtree along, so children stay in the same scene as their parent.
void SetSceneRecursive(ObjectId id, int scene) {
    auto* d = Data(id);
    if (!d) return;
    d->scene = scene;
    for (auto child : d->children) SetSceneRecursive(child, scene);
}

namespace {

// Spreads an active state down the tree. An object is active only if its own flag and its parent's
// state both are: a child with activeSelf set under an inactive parent stays inactive.
void ApplyActive(ObjectId id, bool parentActive) {
    auto* d = Data(id);
    if (!d) return;
    bool now = parentActive && d->activeSelf;
    // Nothing changes for this object, so nothing can change for its descendants and the walk ends
    // here.
    if (now == d->activeInHierarchy) return;
    d->activeInHierarchy = now;
    // A copy, because hooks may add or remove components while the loops below run.
    auto comps = d->components;
    // A hook may flip the object back (an enable hook that hides its own object): the rest of
    // its components then stay as the newer change left them.
    auto still = [id, now] {
        auto* od = Data(id);
        return od && od->activeInHierarchy == now;
    };
    if (now) {
        // Every component is created before the first is enabled, so an OnEnable can count on its
        // siblings' OnCreate having run.
        for (auto cid : comps)
            if (auto* c = ComponentPtr(cid); c && still()) WorldAccess::Create(c);
        for (auto cid : comps)
            if (auto* c = ComponentPtr(cid); c && still()) WorldAccess::Enable(c);
        if (still()) W().activated.Invoke(id);
    } else {
        for (auto cid : comps)
            if (auto* c = ComponentPtr(cid); c && still()) WorldAccess::Disable(c);
        if (still()) W().deactivated.Invoke(id);
    }
    if (!still()) return;
    // The child list is copied and this object's state read afresh for each child, since one
    // child's hooks may switch the parent off before the next is reached.
    if (auto* again = Data(id))
        for (auto child : std::vector<ObjectId>(again->children)) ApplyActive(child, Data(id) && Data(id)->activeInHierarchy);
}

}  // namespace

void RefreshActive(ObjectId id) {
    auto* d = Data(id);
    if (!d) return;
    // A root has no parent to hold it back, so only its own flag decides.
    bool parentActive = true;
    if (auto* p = Data(d->parent)) parentActive = p->activeInHierarchy;
    ApplyActive(id, parentActive);
}

}  // namespace detail

namespace {

// Keeps the list sorted by order, then by seq. Sequence numbers grow, so a component with the
// highest order so far is simply appended; one with order 5 added to orders 0, 0, 10 goes before
// the 10.
void InsertPhase(std::vector<PhaseEntry>& list, PhaseEntry e) {
    if (list.empty() || list.back().order < e.order || (list.back().order == e.order && list.back().seq < e.seq)) {
        list.push_back(e);
        return;
    }
    auto it = std::upper_bound(list.begin(), list.end(), e, [](const PhaseEntry& a, const PhaseEntry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    list.insert(it, e);
}

bool StartsBefore(const PhaseEntry& a, const PhaseEntry& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
}

// Erasing shifts later entries down, so this must not run while RunPhase is walking one of the
// lists: its index would skip some.
void CompactLists() {
    auto& w = W();
    auto dead = [](const PhaseEntry& e) { return ComponentPtr(e.id) == nullptr; };
    std::erase_if(w.updateList, dead);
    std::erase_if(w.fixedList, dead);
    std::erase_if(w.lateList, dead);
    std::erase_if(w.appList, dead);
    w.deadInLists = 0;
}

bool Runnable(Component* c) {
    if (!WorldAccess::Runnable(c)) return false;
    auto* d = Data(WorldAccess::Owner(c));
    return d && d->activeInHierarchy;
}

template <typename F>
void RunPhase(std::vector<PhaseEntry>& list, const char* hook, F&& call) {
    // Indexing, not iterators: hooks may add components, which appends to the list.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = ComponentPtr(list[i].id);
        // Entries of freed components stay in the list until compaction and are passed over here.
        // So are components added during the phase, which have not been started yet.
        if (!c || !Runnable(c)) continue;
        Guard(c, hook, [&] { call(c); });
    }
}

// The slot is fully settled, with its generation raised and its index on the free list, before the
// component's destructor runs, so code in that destructor sees consistent state.
void FreeComponentSlot(ComponentId id) {
    auto& w = W();
    auto& slot = w.components[id.index];
    std::unique_ptr<Component> doomed = std::move(slot.component);
    slot.type = nullptr;
    // Skips 0 on wrap-around, because 0 marks an empty handle.
    if (++slot.generation == 0) slot.generation = 1;
    w.freeComponents.push_back(id.index);
    --w.liveComponents;
    ++w.deadInLists;
    doomed.reset();
}

// The component stays resolvable through its disable and destroy hooks and the destroyed event;
// only then is it unlinked and its slot freed.
void DestroyComponentNow(ComponentId id) {
    Component* c = ComponentPtr(id);
    if (!c) return;
    auto owner = WorldAccess::Owner(c);
    auto* d = Data(owner);
    if (d && d->activeInHierarchy) WorldAccess::Disable(c);
    WorldAccess::Destroyed(c);
    W().componentDestroyed.Invoke(id);
    // Looked up again because the hooks or listeners above may have destroyed the owner.
    if (auto* d2 = Data(owner)) std::erase(d2->components, id);
    if (ComponentPtr(id)) FreeComponentSlot(id);
}

// Passes over a dying object's attachments before its destroy hooks count as a cycle.
constexpr int kAttachRounds = 100;
// Limits passes over the remaining roots before Reset frees objects without hooks.
constexpr int kResetPasses = 100;
constexpr int kFlushPasses = 10000;

// Lists parents before their children; DestroyObjectNow walks the result backwards to get the
// opposite order.
void CollectSubtree(ObjectId id, std::vector<ObjectId>& out) {
    auto* d = Data(id);
    if (!d) return;
    out.push_back(id);
    for (auto child : d->children) CollectSubtree(child, out);
}

void FreeObjectSlot(uint32_t index) {
    auto& w = W();
    auto& slot = w.objects[index];
    std::unique_ptr<ObjectData> doomed = std::move(slot.data);
    if (++slot.generation == 0) slot.generation = 1;
    w.freeObjects.push_back(index);
    --w.liveObjects;
}

// Works in two sweeps: first the whole subtree is disabled from the top down, then it is destroyed
// from the bottom up. All disable hooks therefore run while every collected object still has its
// data, unless a hook removes some itself.
void DestroyObjectNow(ObjectId id) {
    auto* root = Data(id);
    if (!root) return;
    std::vector<ObjectId> tree;
    CollectSubtree(id, tree);
    for (auto oid : tree) {
        auto* d = Data(oid);
        if (!d) continue;
        // Makes later Object::Destroy calls on this object do nothing, and hides it from
        // VisitAllObjects.
        d->destroying = true;
        if (d->activeInHierarchy) {
            for (auto cid : std::vector<ComponentId>(d->components))
                if (auto* c = ComponentPtr(cid)) WorldAccess::Disable(c);
            // Components attached from now on see an inactive object, so they get no create or
            // enable hooks.
            d->activeInHierarchy = false;
            W().deactivated.Invoke(oid);
        }
    }
    // Children before parents, so a destroyed hook can still read its parent.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        auto* d = Data(*it);
        if (!d) continue;
        // Components and children that destroy hooks attach to a dying object die with it.
        for (int round = 0;; ++round) {
            d = Data(*it);
            // If A's destroy hook attaches B, round 0 removes A, round 1 removes B and round 2
            // finds both lists empty and stops. Collected children have already unlinked
            // themselves by the time their parent's turn comes.
            if (!d || (d->components.empty() && d->children.empty())) break;
            bool cycle = round == kAttachRounds;
            if (cycle) Log::Error("Destroy hooks of '" + d->name + "' keep attaching to it; the rest goes without hooks");
            for (auto cid : std::vector<ComponentId>(d->components)) {
                if (auto* c = ComponentPtr(cid)) {
                    if (!cycle) {
                        WorldAccess::Destroyed(c);
                        W().componentDestroyed.Invoke(cid);
                    }
                    if (ComponentPtr(cid)) FreeComponentSlot(cid);
                }
            }
            if (auto* again = Data(*it)) {
                // Drops the freed ids but keeps live components attached by the hooks, which the
                // next round handles.
                std::erase_if(again->components, [](ComponentId cid) { return ComponentPtr(cid) == nullptr; });
                for (auto child : std::vector<ObjectId>(again->children)) DestroyObjectNow(child);
            }
            if (cycle) break;
        }
        // Listeners can still read the object's data here; the slot is freed only afterwards.
        W().destroyed.Invoke(*it);
        d = Data(*it);
        if (!d) continue;
        if (auto* p = Data(d->parent)) std::erase(p->children, *it);
        FreeObjectSlot(it->index);
    }
}

}  // namespace

// Empties the world but keeps the slot vectors and their generations, so handles from before the
// reset stay dead when slots are reused. Event subscriptions are not touched.
void World::Reset() {
    auto& w = W();
    // Destroy hooks still run so facilities can release what they hold; objects those hooks
    // make go too.
    for (int pass = 0; w.liveObjects > 0; ++pass) {
        // Roots are gathered before any is destroyed, because hooks can change the slots. A root
        // that goes early is harmless, as its generation no longer matches.
        std::vector<ObjectId> roots;
        for (uint32_t i = 0; i < w.objects.size(); ++i) {
            auto& s = w.objects[i];
            if (s.data && Data(s.data->parent) == nullptr) roots.push_back({i, s.generation});
        }
        if (pass == kResetPasses) {
            Log::Error("Destroy hooks keep making objects during a reset; freeing them without hooks");
            for (uint32_t i = 0; i < w.objects.size(); ++i)
                if (w.objects[i].data) FreeObjectSlot(i);
            break;
        }
        for (auto r : roots) DestroyObjectNow(r);
    }
    // Catches components left without an owner when objects were freed directly above.
    for (uint32_t i = 0; i < w.components.size(); ++i)
        if (w.components[i].component) FreeComponentSlot({i, w.components[i].generation});
    w.updateList.clear();
    w.fixedList.clear();
    w.lateList.clear();
    w.appList.clear();
    w.pendingStarts.clear();
    w.pendingStartsSorted = true;
    w.batchQueue.clear();
    w.batchDepth = 0;
    w.pendingObjectDestroys.clear();
    w.pendingComponentDestroys.clear();
    w.delayed.clear();
    w.deadInLists = 0;
    w.creationScene = 0;
    w.creationOrder.clear();
}

void World::BeginBatch() { ++W().batchDepth; }

// Only the outermost EndBatch runs the hooks, and one without a matching BeginBatch is ignored.
void World::EndBatch() {
    auto& w = W();
    if (w.batchDepth == 0) return;
    if (--w.batchDepth > 0) return;
    // With the depth back at 0 and the queue moved out, components that these hooks add are
    // created at once instead of joining this batch.
    auto queue = std::move(w.batchQueue);
    w.batchQueue.clear();
    // Created hooks first for every component, then enabled hooks, as a scene load does.
    for (auto id : queue) {
        Component* c = ComponentPtr(id);
        if (!c) continue;
        auto* d = Data(WorldAccess::Owner(c));
        // Components on inactive objects are passed over here; ApplyActive creates and enables
        // them when the object becomes active.
        if (d && d->activeInHierarchy) WorldAccess::Create(c);
    }
    for (auto id : queue) {
        Component* c = ComponentPtr(id);
        if (!c) continue;
        auto* d = Data(WorldAccess::Owner(c));
        // Checked again, since a create hook in the first loop may have deactivated the object.
        if (d && d->activeInHierarchy) WorldAccess::Enable(c);
    }
}

Event<ObjectId>& World::ObjectActivated() { return W().activated; }
Event<ObjectId>& World::ObjectDeactivated() { return W().deactivated; }
Event<ObjectId>& World::ObjectDestroyed() { return W().destroyed; }
Event<ComponentId>& World::ComponentDestroyed() { return W().componentDestroyed; }
Event<ObjectId>& World::ParentChanged() { return W().parentChanged; }

void World::RunStarts() {
    auto& w = W();
    if (w.pendingStarts.empty()) return;
    if (!w.pendingStartsSorted) {
        std::stable_sort(w.pendingStarts.begin(), w.pendingStarts.end(), StartsBefore);
        w.pendingStartsSorted = true;
    }
    // Components added by a Start join the next pass; those still inactive wait.
    auto batch = std::move(w.pendingStarts);
    w.pendingStarts.clear();
    std::vector<PhaseEntry> waiting;
    for (auto& e : batch) {
        Component* c = ComponentPtr(e.id);
        if (!c) continue;
        auto* d = Data(WorldAccess::Owner(c));
        // Tested just before each Start, because an earlier Start in the same pass may have
        // disabled or destroyed this one. Components marked for destruction wait too, and drop out
        // once freed.
        bool ready = d && d->activeInHierarchy && c->Enabled() && !WorldAccess::Destroying(c);
        if (!ready || !c->IsActiveAndEnabled()) {
            waiting.push_back(e);
            continue;
        }
        WorldAccess::Start(c);
    }
    // The waiting keep their sorted order; only entries added meanwhile can disturb it.
    bool sorted = true;
    if (!w.pendingStarts.empty()) {
        // If the last waiting entry has order 10 and the first new one order 0, the joined list is
        // out of order and gets sorted on the next call.
        sorted = w.pendingStartsSorted && (waiting.empty() || StartsBefore(waiting.back(), w.pendingStarts.front()));
        waiting.insert(waiting.end(), w.pendingStarts.begin(), w.pendingStarts.end());
    }
    w.pendingStarts = std::move(waiting);
    w.pendingStartsSorted = sorted;
}

void World::RunFixedUpdate() { RunPhase(W().fixedList, "FixedUpdate", [](Component* c) { c->FixedUpdate(); }); }
void World::RunUpdate() { RunPhase(W().updateList, "Update", [](Component* c) { c->Update(); }); }
void World::RunLateUpdate() { RunPhase(W().lateList, "LateUpdate", [](Component* c) { c->LateUpdate(); }); }

void World::SendApplicationPause(bool paused) {
    RunPhase(W().appList, "OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
    RunPhase(W().appList, "OnApplicationFocus", [focused](Component* c) { c->OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
    RunPhase(W().appList, "OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
}

void World::TickDelayedDestroys(float scaledDelta) {
    auto& w = W();
    if (w.delayed.empty()) return;
    auto list = std::move(w.delayed);
    w.delayed.clear();
    for (auto& d : list) {
        d.remaining -= scaledDelta;
        if (d.remaining > 0) {
            w.delayed.push_back(d);
            continue;
        }
        // An object that died in the meantime no longer resolves, and Object::Destroy then returns
        // without effect.
        if (!d.object.IsNone()) Object::Destroy(Object(d.object));
        else if (auto* c = ComponentPtr(d.component)) Object::Destroy(c);
    }
}

void World::FlushDestroys() {
    auto& w = W();
    // Destroyed hooks may destroy more; loop until nothing is pending. Only hooks that destroy
    // what they make, forever, reach the guard.
    for (int pass = 0; !w.pendingObjectDestroys.empty() || !w.pendingComponentDestroys.empty(); ++pass) {
        if (pass == kFlushPasses) {
            Log::Error("Destroy hooks keep destroying what they make; the rest waits for the next frame");
            break;
        }
        // Moved out first, so that destroys requested by hooks land in a fresh list for the next
        // pass and do not disturb this loop.
        auto comps = std::move(w.pendingComponentDestroys);
        w.pendingComponentDestroys.clear();
        for (auto id : comps) DestroyComponentNow(id);
        auto objs = std::move(w.pendingObjectDestroys);
        w.pendingObjectDestroys.clear();
        for (auto id : objs) DestroyObjectNow(id);
    }
    // Cleaning up costs a full scan, so it waits until dead entries pass both 64 and a quarter of
    // the update list: with 400 entries, 101 dead trigger it and 100 do not.
    if (w.deadInLists > 64 && w.deadInLists * 4 > w.updateList.size()) CompactLists();
    // Same idea for the creation list: with 100 live objects it is trimmed once it holds more than
    // 200 ids.
    if (w.creationOrder.size() > 64 && w.creationOrder.size() > 2 * w.liveObjects)
        std::erase_if(w.creationOrder, [](ObjectId id) { return Data(id) == nullptr; });
}

// Destroys at once instead of queueing. Taking roots is enough, because DestroyObjectNow takes
// their subtrees along.
void World::DestroySceneNow(int sceneHandle) {
    auto& w = W();
    std::vector<ObjectId> roots;
    for (uint32_t i = 0; i < w.objects.size(); ++i) {
        auto& s = w.objects[i];
        if (s.data && s.data->scene == sceneHandle && Data(s.data->parent) == nullptr) roots.push_back({i, s.generation});
    }
    for (auto r : roots) DestroyObjectNow(r);
    CompactLists();
}

void World::MoveRootsToScene(int fromScene, int toScene) {
    auto& w = W();
    for (uint32_t i = 0; i < w.objects.size(); ++i) {
        auto& s = w.objects[i];
        // Children are relabelled as well as roots, so a tree stays in one scene. No hook or event
        // is raised.
        if (s.data && s.data->scene == fromScene) s.data->scene = toScene;
    }
}

ObjectId World::ParentOf(ObjectId id) {
    auto* d = Data(id);
    return d ? d->parent : ObjectId{};
}

bool World::IsComponentDestroying(const Component* c) { return WorldAccess::Destroying(c); }

// Visits a parent before its children. An inactive object is skipped with its whole subtree unless
// includeInactive is set, and a false from visit ends the entire walk.
void World::VisitDepthFirst(ObjectId root, bool includeInactive, const std::function<bool(ObjectId)>& visit) {
    auto* d = Data(root);
    if (!d) return;
    if (!includeInactive && !d->activeInHierarchy) return;
    // Returns false to stop the whole walk.
    std::function<bool(ObjectId)> walk = [&](ObjectId id) -> bool {
        auto* od = Data(id);
        if (!od) return true;
        if (!includeInactive && !od->activeInHierarchy) return true;
        if (!visit(id)) return false;
        // Copied after the visit, so changes it made to the children are seen, while changes made
        // deeper in the walk cannot upset the loop.
        auto children = Data(id) ? Data(id)->children : std::vector<ObjectId>{};
        for (auto c : children)
            if (!walk(c)) return false;
        return true;
    };
    walk(root);
}

void World::VisitAllObjects(const std::function<bool(ObjectId)>& visit) {
    auto& w = W();
    // Creation order: slots are reused in any order. Indexing, as a visit may create objects.
    for (size_t i = 0; i < w.creationOrder.size(); ++i) {
        ObjectId id = w.creationOrder[i];
        auto* d = Data(id);
        if (!d || d->destroying) continue;
        if (!visit(id)) return;
    }
}

size_t World::ObjectCount() { return W().liveObjects; }
size_t World::ComponentCount() { return W().liveComponents; }

// ---- Component ------------------------------------------------------------------------------

Object Component::object() const { return Object(owner_); }
Transform Component::transform() const { return Transform(owner_); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    auto* d = Data(owner_);
    // Without an active object or an earlier OnCreate only the flag is stored; Enable reads it
    // later, when the object is activated or the batch ends.
    if (!d || !d->activeInHierarchy || !created_) return;
    if (enabled) WorldAccess::Enable(this);
    else WorldAccess::Disable(this);
}

bool Component::IsActiveAndEnabled() const {
    auto* d = Data(owner_);
    return enabled_ && d && d->activeInHierarchy;
}

// Names the most derived type, in whatever form the compiler gives, so it suits logs rather than
// stored data.
const char* Component::TypeName() const { return typeid(*this).name(); }

// ---- Object: component attachment and destruction --------------------------------------------

Component* Object::AddComponentRaw(std::unique_ptr<Component> component, const ComponentTypeInfo& type) {
    auto* d = Data(id_);
    if (!d || !component) {
        Log::Error("AddComponent on a destroyed object");
        return nullptr;
    }
    auto& w = W();
    uint32_t index;
    if (!w.freeComponents.empty()) {
        index = w.freeComponents.back();
        w.freeComponents.pop_back();
    } else {
        index = static_cast<uint32_t>(w.components.size());
        w.components.emplace_back();
    }
    auto& slot = w.components[index];
    ComponentId cid{index, slot.generation};
    Component* raw = component.get();
    slot.component = std::move(component);
    // Keeps the address, so the type info must outlive the component.
    slot.type = &type;
    slot.seq = w.nextSeq++;
    ++w.liveComponents;
    // Identity and owner are set, and the id listed on the object, before any hook runs, so hooks
    // can already use object() and transform().
    WorldAccess::Init(raw, cid, id_, w.nextInstanceId++);
    d->components.push_back(cid);

    PhaseEntry e{cid, type.executionOrder, slot.seq};
    if (type.hooks & kHookUpdate) InsertPhase(w.updateList, e);
    if (type.hooks & kHookFixedUpdate) InsertPhase(w.fixedList, e);
    if (type.hooks & kHookLateUpdate) InsertPhase(w.lateList, e);
    if (type.hooks & kHookAppEvents) InsertPhase(w.appList, e);
    // The flag stays true while entries arrive in order, which spares RunStarts a sort.
    if (!w.pendingStarts.empty() && !StartsBefore(w.pendingStarts.back(), e)) w.pendingStartsSorted = false;
    w.pendingStarts.push_back(e);

    if (w.batchDepth > 0) {
        w.batchQueue.push_back(cid);
    } else if (d->activeInHierarchy) {
        WorldAccess::Create(raw);
        // The created hook may have destroyed or deactivated the object.
        auto* again = Data(id_);
        if (ComponentPtr(cid) && again && again->activeInHierarchy) WorldAccess::Enable(raw);
    }
    // Null when the hooks led to the component being freed, so callers must check the result.
    return ComponentPtr(cid);
}

// Leaves the object in place until FlushDestroys. With a delay it is not even marked, so it
// behaves normally until the time is up.
void Object::Destroy(Object object, float delay) {
    auto* d = Data(object.id_);
    if (!d) return;
    if (delay > 0) {
        W().delayed.push_back({object.id_, {}, delay});
        return;
    }
    if (d->destroying) return;
    // The mark keeps a second call from queueing the object twice. Its children are marked only
    // when the destruction is carried out.
    d->destroying = true;
    W().pendingObjectDestroys.push_back(object.id_);
}

void Object::Destroy(Component* component, float delay) {
    if (!component || !ComponentPtr(component->Id())) return;
    if (delay > 0) {
        W().delayed.push_back({{}, component->Id(), delay});
        return;
    }
    if (WorldAccess::Destroying(component)) return;
    // Keeps RunStarts from starting the component before it is removed, and makes repeated calls
    // harmless.
    WorldAccess::MarkDestroying(component);
    W().pendingComponentDestroys.push_back(component->Id());
}

}  // namespace engine
