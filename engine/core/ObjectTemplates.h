/*
 * Typed component access on top of the untyped calls of Object and World. Adding a component
 * builds it, derives its type record at compile time and hands ownership to AddComponentRaw.
 * Lookups walk component ids, skip those gone or being destroyed, and cast the rest to T. The tree
 * and world searches run the single-object lookups inside a visitor, whose return value says
 * whether to go on.
 */
#pragma once
// Template bodies of Object and Component; included at the end of Object.h.
#include <memory>
#include <utility>

#include "engine/core/World.h"

namespace engine {

namespace detail {
// Finds overridden hooks without an instance. If T doesn't override Update, &T::Update names the
// inherited member and has type void (Component::*)(); an override in T or in a base between them
// changes the class in that type and sets the bit. An override must be accessible here and not
// overloaded, or the expression won't compile.
template <typename T>
uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
    // These three hooks share one bit, so overriding just OnApplicationQuit is enough to set it.
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>
                  || !std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>
                  || !std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>)
        mask |= kHookAppEvents;
    return mask;
}

template <typename T>
int ExecutionOrderOf() {
    // The constant is optional; a type that neither declares nor inherits one gets order 0.
    if constexpr (requires { T::kExecutionOrder; }) return T::kExecutionOrder;
    else return 0;
}

// T may be an interface that doesn't derive from Component. The dynamic_cast then crosses over to
// the Component side of the same object, which needs T to have a virtual function.
template <typename T>
const Component* AsComponent(const T* p) {
    if constexpr (std::is_base_of_v<Component, T>) return p;
    else return dynamic_cast<const Component*>(p);
}

// Null when the component isn't a T, which the lookups use as their type test; derived classes and
// interfaces match too.
template <typename T>
T* Cast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) return c;
    else return dynamic_cast<T*>(c);
}
}  // namespace detail

template <typename T>
const ComponentTypeInfo& ComponentTypeOf() {
    // One record per T, made on the first call, so the returned reference stays valid. The name is
    // whatever typeid yields, which differs between compilers.
    static const ComponentTypeInfo info{typeid(T).name(), detail::ExecutionOrderOf<T>(), detail::HookMaskOf<T>()};
    return info;
}

template <typename T, typename... Args>
Ref<T> Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    // Kept because the move below empties owned. It is used only after AddComponentRaw reports
    // success.
    T* raw = owned.get();
    if (!AddComponentRaw(std::move(owned), ComponentTypeOf<T>())) return {};
    return Ref<T>(raw);
}

template <typename T>
Ref<T> Object::GetComponent() const {
    if (!IsAlive()) return {};
    for (ComponentId id : ComponentIds()) {
        Component* c = detail::ComponentPtr(id);
        // A component marked for destruction is still listed, so it is passed over and a later
        // match can be returned instead.
        if (!c || World::IsComponentDestroying(c)) continue;
        if (T* t = detail::Cast<T>(c)) return Ref<T>(t);
    }
    return {};
}

template <typename T>
std::vector<Ref<T>> Object::GetComponents() const {
    std::vector<Ref<T>> out;
    if (!IsAlive()) return out;
    for (ComponentId id : ComponentIds()) {
        Component* c = detail::ComponentPtr(id);
        if (!c || World::IsComponentDestroying(c)) continue;
        if (T* t = detail::Cast<T>(c)) out.push_back(Ref<T>(t));
    }
    return out;
}

template <typename T>
Ref<T> Object::GetComponentInChildren(bool includeInactive) const {
    Ref<T> found;
    World::VisitDepthFirst(id_, includeInactive, [&](ObjectId oid) {
        found = Object(oid).GetComponent<T>();
        return !found;  // keep going while nothing found
    });
    return found;
}

template <typename T>
std::vector<Ref<T>> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    World::VisitDepthFirst(id_, includeInactive, [&](ObjectId oid) {
        auto part = Object(oid).GetComponents<T>();
        // Appends in visiting order, so an object's components stay together.
        out.insert(out.end(), part.begin(), part.end());
        return true;
    });
    return out;
}

template <typename T>
Ref<T> Object::GetComponentInParent(bool includeInactive) const {
    for (ObjectId cur = id_; !cur.IsNone(); cur = World::ParentOf(cur)) {
        Object o(cur);
        // Skips this object but keeps climbing: an inactive child can still find a component on
        // its active parent. The search starts at the object itself.
        if (!includeInactive && !o.ActiveInHierarchy()) continue;
        if (auto r = o.GetComponent<T>()) return r;
    }
    return {};
}

template <typename T>
Ref<T> Object::FindFirst(bool includeInactive) {
    Ref<T> found;
    World::VisitAllObjects([&](ObjectId oid) {
        Object o(oid);
        if (!includeInactive && !o.ActiveInHierarchy()) return true;
        found = o.GetComponent<T>();
        if (found && !includeInactive && !detail::AsComponent(found.Get())->Enabled()) found = {};
        return !found;
    });
    return found;
}

template <typename T>
std::vector<Ref<T>> Object::FindAll(bool includeInactive) {
    std::vector<Ref<T>> out;
    World::VisitAllObjects([&](ObjectId oid) {
        Object o(oid);
        if (!includeInactive && !o.ActiveInHierarchy()) return true;
        // Enabled state is tested per component: of two T on one object with one disabled, only
        // the enabled one is added unless includeInactive is set.
        for (auto& r : o.GetComponents<T>())
            if (includeInactive || detail::AsComponent(r.Get())->Enabled()) out.push_back(r);
        return true;
    });
    return out;
}

// These have deduced return types, so a caller must see these bodies first; they stand here
// because they need Object complete.
template <typename T> auto Component::GetComponent() const { return object().template GetComponent<T>(); }
template <typename T> auto Component::GetComponentInChildren(bool includeInactive) const {
    return object().template GetComponentInChildren<T>(includeInactive);
}
template <typename T> auto Component::GetComponentInParent() const {
    // Passes no argument, so inactive ancestors are skipped.
    return object().template GetComponentInParent<T>();
}

}  // namespace engine
