#pragma once
#include <functional>
#include <mutex>

#include "engine/core/Event.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// A data asset holding one value that tells subscribers when it changes, so scenes share a
// value without code references.
class Variable : public engine::DataAsset {
    ENGINE_REFLECT(Variable);

public:
    // Raised after every accepted change. Subscribing is safe from any thread.
    class UpdateEvent {
    public:
        engine::EventToken Add(std::function<void()> handler);
        void Remove(engine::EventToken token);
        void Invoke() const;
        bool Empty() const;

    private:
        mutable std::mutex mutex_;
        engine::Event<> event_;
    };

    UpdateEvent OnUpdate;

    bool ManualMode() const { return _manualMode; }
    // Raises OnUpdate without changing anything.
    void InvokeUpdate() const { OnUpdate.Invoke(); }

protected:
    // Set by the asset's author: while set, code cannot change the value.
    bool _manualMode = false;
};

// The typed kinds: X is the asset class itself.
template <class V, class X>
class ValueVariable : public Variable {
public:
    const V& Value() const { return _value; }

    void SetValue(V value) {
        if (_manualMode) return;
        _value = std::move(value);
        OnUpdate.Invoke();
    }
    void SetValue(const X& other) { SetValue(other._value); }

protected:
    V _value{};
};

}  // namespace toolkit
