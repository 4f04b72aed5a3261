#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Object;
class Transform;
class Component;

namespace detail {
bool IsComponentAlive(ComponentId id);
Component* ComponentPtr(ComponentId id);
[[noreturn]] void DeadHandleError(const char* what);
void DeadHandleWarning(const char* what);
}  // namespace detail

// Which hooks a component type overrides; the frame loop only visits the lists it needs.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookAppEvents = 1u << 3,
};

// A behaviour attached to an object. Hooks are called by the frame loop; a hook that throws
// is logged and the frame goes on.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object object() const;
    Transform transform() const;
    ComponentId Id() const { return id_; }
    uint64_t InstanceId() const { return instanceId_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    // Typed look-ups on this component's object, for brevity in game code.
    template <typename T> auto GetComponent() const;
    template <typename T> auto GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> auto GetComponentInParent() const;

    // Hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Name of the registered type, or the C++ type name when unregistered.
    virtual const char* TypeName() const;

private:
    friend class World;
    friend struct WorldAccess;
    ComponentId id_;
    ObjectId owner_;
    uint64_t instanceId_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroying_ = false;
};

// Weak, generation-checked reference to a component (or to an interface it implements).
// Reads as none once the component is gone; dereferencing costs one slot check.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    explicit Ref(T* p) {
        if (!p) return;
        if constexpr (std::is_base_of_v<Component, T>) {
            id_ = static_cast<const Component*>(p)->Id();
        } else {
            auto* c = dynamic_cast<Component*>(p);
            if (c) id_ = c->Id();
        }
        ptr_ = id_.IsNone() ? nullptr : p;
    }
    // Through the checked pointer: a dead reference converts to none (converting a dangling
    // pointer to a virtual base would read the freed object).
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {  // NOLINT
        if (U* p = o.Get()) {
            id_ = o.Id();
            ptr_ = p;
        }
    }

    T* Get() const { return detail::IsComponentAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) detail::DeadHandleError(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    ComponentId Id() const { return id_; }
    T* Raw() const { return ptr_; }  // unchecked; for conversions only
    void Reset() { *this = Ref{}; }

    template <typename U>
    Ref<U> As() const {
        T* p = Get();
        if (!p) return {};
        return Ref<U>(dynamic_cast<U*>(p));
    }

    template <typename U>
    bool operator==(const Ref<U>& o) const { return id_ == o.Id(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    ComponentId id_;
    T* ptr_ = nullptr;
};

template <typename T>
Ref<T> RefTo(T* p) { return Ref<T>(p); }

// Removes dead entries from a list of references.
template <typename T>
void RemoveDead(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace engine
