#pragma once
// Private to engine/core: the storage behind World, Object and Transform.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::detail {

constexpr int kKeptScene = -1;

struct ObjectData {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroying = false;
    int scene = 0;
    uint64_t instanceId = 0;
    ObjectId parent;
    std::vector<ObjectId> children;
    std::vector<ComponentId> components;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};
    // The world pose, kept until this object or an ancestor changes. A valid pose always has a
    // valid parent pose, so invalidating stops at the first object already invalid.
    mutable bool worldValid = false;
    mutable Vector3 worldPosition;
    mutable Quaternion worldRotation;
    mutable Vector3 worldScale{1, 1, 1};
};

struct ObjectSlot {
    uint32_t generation = 1;
    std::unique_ptr<ObjectData> data;
};

struct ComponentSlot {
    uint32_t generation = 1;
    std::unique_ptr<Component> component;
    const ComponentTypeInfo* type = nullptr;
    uint64_t seq = 0;
};

struct PhaseEntry {
    ComponentId id;
    int order;
    uint64_t seq;
};

struct DelayedDestroy {
    ObjectId object;
    ComponentId component;
    float remaining;
};

struct WorldState {
    std::vector<ObjectSlot> objects;
    std::vector<uint32_t> freeObjects;
    std::vector<ComponentSlot> components;
    std::vector<uint32_t> freeComponents;
    size_t liveObjects = 0;
    size_t liveComponents = 0;
    uint64_t nextInstanceId = 1;
    uint64_t nextSeq = 1;

    std::vector<PhaseEntry> updateList, fixedList, lateList, appList;
    size_t deadInLists = 0;
    std::vector<PhaseEntry> pendingStarts;
    bool pendingStartsSorted = true;

    int batchDepth = 0;
    std::vector<ComponentId> batchQueue;

    std::vector<ObjectId> pendingObjectDestroys;
    std::vector<ComponentId> pendingComponentDestroys;
    std::vector<DelayedDestroy> delayed;

    int creationScene = 0;
    // Every object in creation order; dead entries are skipped and compacted away now and then.
    std::vector<ObjectId> creationOrder;

    Event<ObjectId> activated, deactivated, destroyed, parentChanged;
    Event<ComponentId> componentDestroyed;
};

WorldState& W();
ObjectData* Data(ObjectId id);  // none when dead
ObjectData& DataOrThrow(ObjectId id, const char* what);
Component* ComponentPtr(ComponentId id);

// Recomputes active-in-hierarchy under id after a change and runs the hooks.
void RefreshActive(ObjectId id);
void SetCreationScene(int scene);
int CreationScene();
void SetSceneRecursive(ObjectId id, int scene);

}  // namespace engine::detail
