/*
 * Creates scene objects and answers queries about them through weak handles. An Object holds only
 * an id; each call looks up the ObjectData in the shared world tables, so a handle may outlive its
 * object. Readers return a neutral value for a dead handle, while the setters for name, tag, layer
 * and active state go through DataOrThrow.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WorldData.h"

namespace engine {

using namespace detail;

namespace {
// Lives as long as the program, so Name() and Tag() can return a reference even for a dead object.
const std::string kEmpty;
}

Object Object::Create(std::string_view name) { return Create(name, Transform{}); }

Object Object::Create(std::string_view name, Transform parent) {
    auto& w = W();
    uint32_t index;
    if (!w.freeObjects.empty()) {
        index = w.freeObjects.back();
        w.freeObjects.pop_back();
    } else {
        index = static_cast<uint32_t>(w.objects.size());
        w.objects.emplace_back();
    }
    // Taken only after the possible emplace_back, which may move the slots and leave an earlier
    // reference dangling.
    auto& slot = w.objects[index];
    slot.data = std::make_unique<ObjectData>();
    ObjectId id{index, slot.generation};
    auto& d = *slot.data;
    d.name = std::string(name);
    d.instanceId = w.nextInstanceId++;
    d.scene = w.creationScene;
    ++w.liveObjects;
    w.creationOrder.push_back(id);
    // A live parent overrides the creation scene and passes down its active state, so a child made
    // under an inactive parent starts inactive in the hierarchy. With no live parent the object
    // becomes an active root.
    if (auto* p = Data(parent.Id())) {
        d.parent = parent.Id();
        d.scene = p->scene;
        p->children.push_back(id);
        d.activeInHierarchy = p->activeInHierarchy;
    } else {
        d.activeInHierarchy = true;
    }
    return Object(id);
}

Object Object::Find(std::string_view name) {
    Object found;
    World::VisitAllObjects([&](ObjectId id) {
        auto* d = Data(id);
        if (d->activeInHierarchy && d->name == name) {
            found = Object(id);
            return false;
        }
        return true;
    });
    return found;
}

bool Object::IsAlive() const { return Data(id_) != nullptr; }
uint64_t Object::InstanceId() const {
    auto* d = Data(id_);
    return d ? d->instanceId : 0;
}
bool Object::IsDestroying() const {
    auto* d = Data(id_);
    // A dead handle counts as destroying, so callers need no separate alive test.
    return !d || d->destroying;
}

const std::string& Object::Name() const {
    auto* d = Data(id_);
    return d ? d->name : kEmpty;
}
void Object::SetName(std::string_view name) { DataOrThrow(id_, "Object.SetName").name = std::string(name); }
const std::string& Object::Tag() const {
    auto* d = Data(id_);
    return d ? d->tag : kEmpty;
}
void Object::SetTag(std::string_view tag) { DataOrThrow(id_, "Object.SetTag").tag = std::string(tag); }
int Object::Layer() const {
    auto* d = Data(id_);
    return d ? d->layer : 0;
}
void Object::SetLayer(int layer) { DataOrThrow(id_, "Object.SetLayer").layer = layer; }

bool Object::ActiveSelf() const {
    auto* d = Data(id_);
    return d && d->activeSelf;
}
bool Object::ActiveInHierarchy() const {
    auto* d = Data(id_);
    return d && d->activeInHierarchy;
}
void Object::SetActive(bool active) {
    auto& d = DataOrThrow(id_, "Object.SetActive");
    // Only the object's own flag is compared: under an inactive parent it can be true while
    // ActiveInHierarchy() is false.
    if (d.activeSelf == active) return;
    d.activeSelf = active;
    RefreshActive(id_);
}

Transform Object::transform() const { return Transform(id_); }

Scene Object::GetScene() const {
    auto* d = Data(id_);
    return d ? Scene(d->scene) : Scene();
}

void Object::KeepAcrossLoads() {
    auto* d = Data(id_);
    if (!d) return;
    // Climbs until the parent lookup fails: for A/B/C, a call on C moves A and its whole tree.
    ObjectId root = id_;
    while (auto* p = Data(Data(root)->parent)) root = Data(root)->parent, (void)p;
    SetSceneRecursive(root, kKeptScene);
}

bool Object::IsKept() const {
    auto* d = Data(id_);
    return d && d->scene == kKeptScene;
}

const std::vector<ComponentId>& Object::ComponentIds() const {
    static const std::vector<ComponentId> none;
    auto* d = Data(id_);
    return d ? d->components : none;
}

}  // namespace engine
