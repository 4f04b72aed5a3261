#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/scene/TypeRegistry.h"

namespace toolkit {

namespace detail {
// The short name of a type: its registered short name, else the C++ name without namespaces.
std::string ShortTypeName(const std::type_info& type);
}  // namespace detail

// Base of a component of which one instance lives per process: found in the loaded scenes or
// created on first access, kept across scene loads; later duplicates lose their component.
// T is the derived component itself. Derived types hook in through OnAwakened, OnStarted and
// OnDestroyed; the created, start and destroy hooks belong to this base.
template <class T>
class BehaviourSingleton : public engine::Component {
public:
    static engine::Ref<T> Instance() {
        State& s = S();
        if (s.instance) return s.instance;
        // Nothing is searched or created once the kept instance is gone (the process is ending).
        if (s.destroyed) return {};
        engine::Ref<T> found = engine::Object::FindFirst<T>();
        if (!found) {
            engine::Object holder = engine::Object::Create("__" + detail::ShortTypeName(typeid(T)) + " (Singleton)");
            found = holder.AddComponent<T>();
        }
        s.instance = found;
        return found;
    }

    static bool IsAwakened() { return S().awakened; }
    static void IsAwakened(bool value) { S().awakened = value; }
    static bool IsStarted() { return S().started; }
    static void IsStarted(bool value) { S().started = value; }
    static bool IsDestroyed() { return S().destroyed; }
    static void IsDestroyed(bool value) { S().destroyed = value; }

    void OnCreate() final {
        State& s = S();
        engine::Ref<T> self(static_cast<T*>(this));
        if (!s.instance) {
            s.instance = self;
            object().KeepAcrossLoads();
        } else if (!(s.instance == self)) {
            engine::Object::Destroy(this);
            return;
        }
        if (!s.awakened) {
            OnAwakened();
            s.awakened = true;
        }
    }

    void Start() final {
        State& s = S();
        if (!s.started) {
            OnStarted();
            s.started = true;
        }
    }

    void OnDestroy() final {
        State& s = S();
        if (s.instance == engine::Ref<T>(static_cast<T*>(this))) {
            s.destroyed = true;
            OnDestroyed();
        }
    }

protected:
    virtual void OnAwakened() {}
    virtual void OnStarted() {}
    virtual void OnDestroyed() {}

private:
    struct State {
        engine::Ref<T> instance;
        bool awakened = false;
        bool started = false;
        bool destroyed = false;
    };

    // Per type and process; the engine's reset stands for a new process.
    static State& S() {
        static State* state = [] {
            auto* s = new State();
            engine::Engine::AddResetHook([s] { *s = State{}; });
            return s;
        }();
        return *state;
    }
};

}  // namespace toolkit
