#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;
class Transform;

// Registration data of a component type; built once per type by AddComponent<T>.
struct ComponentTypeInfo {
    const char* name;
    int executionOrder;
    uint32_t hooks;
};

template <typename T>
const ComponentTypeInfo& ComponentTypeOf();

// A scene object, reached by a weak handle. Reads as none once destroyed.
class Object {
public:
    Object() = default;
    explicit Object(ObjectId id) : id_(id) {}

    static Object Create(std::string_view name = "New Object");
    static Object Create(std::string_view name, Transform parent);
    // Destruction happens at the end of the frame (or after delay seconds of scaled time).
    static void Destroy(Object object, float delay = 0.0f);
    static void Destroy(Component* component, float delay = 0.0f);
    template <typename T>
    static void Destroy(const Ref<T>& component, float delay = 0.0f) {
        if (auto* p = component.Get()) Destroy(static_cast<Component*>(dynamic_cast<Component*>(p)), delay);
    }

    // First active object with exactly this name over loaded scenes and kept objects.
    static Object Find(std::string_view name);
    template <typename T> static Ref<T> FindFirst(bool includeInactive = false);
    template <typename T> static std::vector<Ref<T>> FindAll(bool includeInactive = false);

    ObjectId Id() const { return id_; }
    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }
    bool operator==(const Object& o) const { return id_ == o.id_; }
    // Stable and never reused; safe as a map key.
    uint64_t InstanceId() const;
    bool IsDestroying() const;  // Destroy was called; gone at the end of the frame

    const std::string& Name() const;
    void SetName(std::string_view name);
    const std::string& Tag() const;
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return Tag() == tag; }
    int Layer() const;
    void SetLayer(int layer);

    bool ActiveSelf() const;
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform transform() const;
    Scene GetScene() const;
    // Survives single-scene loads. Applies to the root of the object's tree.
    void KeepAcrossLoads();
    bool IsKept() const;

    template <typename T, typename... Args> Ref<T> AddComponent(Args&&... args);
    template <typename T> Ref<T> GetComponent() const;
    template <typename T> std::vector<Ref<T>> GetComponents() const;
    template <typename T> Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <typename T> bool TryGetComponent(Ref<T>& out) const {
        out = GetComponent<T>();
        return static_cast<bool>(out);
    }
    const std::vector<ComponentId>& ComponentIds() const;
    // Adds an already-built component (scene loading, reflection).
    Component* AddComponentRaw(std::unique_ptr<Component> component, const ComponentTypeInfo& type);

private:
    ObjectId id_;
};

// The placement of an object; the same handle as its object, seen as a node of the tree.
class Transform {
public:
    Transform() = default;
    explicit Transform(ObjectId id) : id_(id) {}

    ObjectId Id() const { return id_; }
    Object object() const { return Object(id_); }
    bool IsAlive() const { return Object(id_).IsAlive(); }
    explicit operator bool() const { return IsAlive(); }
    bool operator==(const Transform& o) const { return id_ == o.id_; }
    const std::string& Name() const { return object().Name(); }

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Quaternion LocalRotation() const;
    void SetLocalRotation(Quaternion q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 LocalScale() const;
    void SetLocalScale(Vector3 s);
    Vector3 LossyScale() const;

    Vector3 Right() const;
    Vector3 Up() const;
    Vector3 Forward() const;
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;

    Transform Parent() const;
    Transform Root() const;
    // False (and logged) when the new parent is this transform or one of its descendants.
    bool SetParent(Transform parent, bool keepWorldPlacement = true);
    int ChildCount() const;
    Transform GetChild(int index) const;
    std::vector<Transform> Children() const;
    // A direct child by name, or a path of names separated by '/'.
    Transform Find(std::string_view nameOrPath) const;
    // Any descendant by name, depth first.
    Transform FindDeep(std::string_view name) const;
    bool IsChildOf(Transform ancestor) const;  // true for itself too
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // "/Root/Child/Leaf"
    std::string HierarchyPath() const;

private:
    ObjectId id_;
};

}  // namespace engine

#include "engine/core/ObjectTemplates.h"
