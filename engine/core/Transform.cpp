/*
 * Keeps each object's placement as local values and derives world values on demand. Reads go
 * through WorldPose, which stores a kept pose on the object and on the ancestors it has to pass;
 * setters change local values and call Invalidate, which drops kept poses from the object down.
 * World-space setters first turn their input into the parent's space. SetParent ties placement to
 * the object tree, the scene and the active state, and the other methods walk that tree. Reads on
 * a dead handle give defaults, while placement setters fail through DataOrThrow.
 */
#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WorldData.h"

namespace engine {

using namespace detail;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
};

// Writes through a const reference so that plain reads such as Position() can fill the kept pose.
void Keep(const ObjectData& d, const Pose& pose) {
    d.worldPosition = pose.position;
    d.worldRotation = pose.rotation;
    d.worldScale = pose.scale;
    d.worldValid = true;
}

// This object's kept pose and its descendants' go; a loop, since a tree can be deep.
void Invalidate(ObjectData& d) {
    // WorldPose fills poses from the top down, so a kept pose implies that the ancestors' poses
    // are kept too. An object without one has none below it, and the walk can stop there.
    if (!d.worldValid) return;
    thread_local std::vector<ObjectData*> stack;
    stack.clear();
    stack.push_back(&d);
    while (!stack.empty()) {
        ObjectData* cur = stack.back();
        stack.pop_back();
        if (!cur->worldValid) continue;
        cur->worldValid = false;
        for (ObjectId child : cur->children)
            if (ObjectData* c = Data(child)) stack.push_back(c);
    }
}

// Composed from the nearest kept ancestor pose down, in a loop (a loaded tree can be deep),
// keeping each pose on the way.
Pose WorldPose(const ObjectData* d) {
    if (!d) return {};
    if (d->worldValid) return {d->worldPosition, d->worldRotation, d->worldScale};
    thread_local std::vector<const ObjectData*> chain;
    chain.clear();
    const ObjectData* above = nullptr;
    for (const ObjectData* p = d; p; p = Data(p->parent)) {
        if (p->worldValid) {
            above = p;
            break;
        }
        chain.push_back(p);
    }
    Pose out;
    std::size_t i = chain.size();
    if (above) {
        out = {above->worldPosition, above->worldRotation, above->worldScale};
    } else {
        // The chain holds at least d itself, so its last entry is the root, whose local values are
        // its world values.
        const ObjectData* root = chain[--i];
        out = {root->localPosition, root->localRotation, root->localScale};
        Keep(*root, out);
    }
    while (i-- > 0) {
        const ObjectData* c = chain[i];
        // Scale, then rotate, then move: under a parent at x 10 with scale 2 and no turn, a local
        // x of 3 lands at 10 + 2 * 3 = 16. Position comes first because it needs the parent's
        // rotation and scale before they are overwritten.
        out.position = out.position + out.rotation * Vector3::Scale(out.scale, c->localPosition);
        out.rotation = out.rotation * c->localRotation;
        out.scale = Vector3::Scale(out.scale, c->localScale);
        Keep(*c, out);
    }
    return out;
}

Pose ParentPose(const ObjectData* d) { return d ? WorldPose(Data(d->parent)) : Pose{}; }

// A zero scale has no inverse, so that axis yields 0 instead of infinity or NaN.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
Vector3 SafeDiv(Vector3 a, Vector3 b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }

// Undoes WorldPose's steps in reverse order: world x 16 under a pose at x 10 with scale 2 gives
// (16 - 10) / 2 = 3.
Vector3 InversePoint(const Pose& pose, Vector3 world) {
    return SafeDiv(pose.rotation.Inverse() * (world - pose.position), pose.scale);
}

}  // namespace

Vector3 Transform::Position() const { return WorldPose(Data(id_)).position; }
void Transform::SetPosition(Vector3 p) {
    auto& d = DataOrThrow(id_, "Transform.SetPosition");
    d.localPosition = InversePoint(ParentPose(&d), p);
    Invalidate(d);
}
Vector3 Transform::LocalPosition() const {
    auto* d = Data(id_);
    return d ? d->localPosition : Vector3{};
}
void Transform::SetLocalPosition(Vector3 p) {
    auto& d = DataOrThrow(id_, "Transform.SetLocalPosition");
    d.localPosition = p;
    Invalidate(d);
}

Quaternion Transform::Rotation() const { return WorldPose(Data(id_)).rotation; }
void Transform::SetRotation(Quaternion q) {
    auto& d = DataOrThrow(id_, "Transform.SetRotation");
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // stops rounding errors from building up over repeated sets.
    d.localRotation = (ParentPose(&d).rotation.Inverse() * q).Normalized();
    Invalidate(d);
}
Quaternion Transform::LocalRotation() const {
    auto* d = Data(id_);
    return d ? d->localRotation : Quaternion{};
}
void Transform::SetLocalRotation(Quaternion q) {
    auto& d = DataOrThrow(id_, "Transform.SetLocalRotation");
    d.localRotation = q.Normalized();
    Invalidate(d);
}
Vector3 Transform::EulerAngles() const { return Rotation().EulerAngles(); }
void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
Vector3 Transform::LocalEulerAngles() const { return LocalRotation().EulerAngles(); }
void Transform::SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
Vector3 Transform::LocalScale() const {
    auto* d = Data(id_);
    return d ? d->localScale : Vector3{1, 1, 1};
}
void Transform::SetLocalScale(Vector3 s) {
    auto& d = DataOrThrow(id_, "Transform.SetLocalScale");
    d.localScale = s;
    Invalidate(d);
}
// Product of the scales up the tree, axis by axis; rotations between levels do not enter into it.
Vector3 Transform::LossyScale() const { return WorldPose(Data(id_)).scale; }

Vector3 Transform::Right() const { return Rotation() * Vector3{1, 0, 0}; }
Vector3 Transform::Up() const { return Rotation() * Vector3{0, 1, 0}; }
Vector3 Transform::Forward() const { return Rotation() * Vector3{0, 0, 1}; }

void Transform::Translate(Vector3 delta, bool worldSpace) {
    if (worldSpace) SetPosition(Position() + delta);
    else SetPosition(Position() + Rotation() * delta);
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    // Multiplying on the left turns about world axes, on the right about the object's own axes.
    if (worldSpace) SetRotation(r * Rotation());
    else SetLocalRotation(LocalRotation() * r);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Pose p = WorldPose(Data(id_));
    return p.position + p.rotation * Vector3::Scale(p.scale, local);
}
Vector3 Transform::InverseTransformPoint(Vector3 world) const { return InversePoint(WorldPose(Data(id_)), world); }
Vector3 Transform::TransformDirection(Vector3 local) const { return Rotation() * local; }
Vector3 Transform::InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

Transform Transform::Parent() const {
    auto* d = Data(id_);
    return d ? Transform(d->parent) : Transform();
}

Transform Transform::Root() const {
    ObjectId cur = id_;
    while (auto* d = Data(cur)) {
        if (!Data(d->parent)) return Transform(cur);
        cur = d->parent;
    }
    return {};
}

bool Transform::IsChildOf(Transform ancestor) const {
    // Starts at the object itself, so an object counts as its own child; SetParent relies on this
    // to refuse self-parenting.
    for (ObjectId cur = id_; Data(cur); cur = Data(cur)->parent)
        if (cur == ancestor.id_) return true;
    return false;
}

// Returns true without raising parentChanged when the object already sits there. A dead or empty
// parent turns the object into a root, which keeps its current scene.
bool Transform::SetParent(Transform parent, bool keepWorldPlacement) {
    auto& d = DataOrThrow(id_, "Transform.SetParent");
    auto* np = Data(parent.id_);
    if (np && parent.IsChildOf(*this)) {
        Log::Error("SetParent refused: " + HierarchyPath() + " cannot go under its own descendant " + parent.HierarchyPath());
        return false;
    }
    if (d.parent == parent.id_ && (np || d.parent.IsNone())) return true;
    // Must be read while the old parent link still stands, as the pose is composed through it.
    Pose before = WorldPose(&d);
    if (auto* op = Data(d.parent)) std::erase(op->children, id_);
    d.parent = np ? parent.id_ : ObjectId{};
    Invalidate(d);
    if (np) {
        np->children.push_back(id_);
        if (d.scene != np->scene) SetSceneRecursive(id_, np->scene);
    }
    if (keepWorldPlacement) {
        Pose pp = ParentPose(&d);
        // With a new parent at x 10 and scale 2, an object at world x 16 with world scale 4 gets
        // local x 3 and local scale 2.
        d.localPosition = InversePoint(pp, before.position);
        d.localRotation = (pp.rotation.Inverse() * before.rotation).Normalized();
        d.localScale = SafeDiv(before.scale, pp.scale);
        Invalidate(d);
    }
    // May run component hooks, so links and placement are settled first. From here on only the id
    // is used, since a hook can change the object.
    RefreshActive(id_);
    W().parentChanged.Invoke(id_);
    return true;
}

int Transform::ChildCount() const {
    auto* d = Data(id_);
    return d ? static_cast<int>(d->children.size()) : 0;
}

Transform Transform::GetChild(int index) const {
    auto* d = Data(id_);
    if (!d || index < 0 || index >= static_cast<int>(d->children.size())) return {};
    return Transform(d->children[static_cast<size_t>(index)]);
}

std::vector<Transform> Transform::Children() const {
    std::vector<Transform> out;
    if (auto* d = Data(id_))
        for (auto c : d->children) out.emplace_back(c);
    return out;
}

// Matches one direct child per path part, first match first, inactive ones included: "a/b" looks
// for "a" here, then for "b" under it. An empty part only matches a child whose name is empty.
Transform Transform::Find(std::string_view path) const {
    Transform cur = *this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        auto* d = Data(cur.id_);
        if (!d) return {};
        Transform next;
        for (auto c : d->children)
            if (Data(c) && Data(c)->name == part) {
                next = Transform(c);
                break;
            }
        if (!next.IsAlive()) return {};
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return cur;
}

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match under
// the first child wins over the second child itself.
Transform Transform::FindDeep(std::string_view name) const {
    auto* d = Data(id_);
    if (!d) return {};
    for (auto c : d->children) {
        if (Data(c)->name == name) return Transform(c);
        if (auto t = Transform(c).FindDeep(name)) return t;
    }
    return {};
}

int Transform::SiblingIndex() const {
    auto* d = Data(id_);
    if (!d) return 0;
    if (auto* p = Data(d->parent)) {
        auto it = std::find(p->children.begin(), p->children.end(), id_);
        return static_cast<int>(it - p->children.begin());
    }
    // Roots: order among the roots of the same scene, by creation (slots are reused in any order).
    int index = 0;
    auto& w = W();
    for (uint32_t i = 0; i < w.objects.size(); ++i) {
        auto& s = w.objects[i];
        if (!s.data || Data(s.data->parent) || s.data->scene != d->scene) continue;
        if (s.data->instanceId < d->instanceId) ++index;
    }
    return index;
}

void Transform::SetSiblingIndex(int index) {
    auto* d = Data(id_);
    if (!d) return;
    auto* p = Data(d->parent);
    if (!p) return;  // root order is not kept
    auto& ch = p->children;
    // The index counts positions with this object already taken out: moving A to 1 in A, B, C
    // gives B, A, C.
    std::erase(ch, id_);
    index = std::clamp(index, 0, static_cast<int>(ch.size()));
    ch.insert(ch.begin() + index, id_);
}

// Relies on the clamp in SetSiblingIndex to bring the large index down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

std::string Transform::HierarchyPath() const {
    // Names are gathered from the object up and written in reverse, giving "/Root/Child"; a dead
    // handle gives an empty string.
    std::vector<const std::string*> names;
    for (ObjectId cur = id_; Data(cur); cur = Data(cur)->parent) names.push_back(&Data(cur)->name);
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        out += '/';
        out += **it;
    }
    return out;
}

}  // namespace engine
