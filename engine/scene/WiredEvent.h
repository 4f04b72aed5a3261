#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

struct ResolvedMethod;

// One authored call of a wired event: a method registered on the target's type (or an
// object method such as SetActive), with an authored argument or with the event's own.
struct WiredCall {
    Object object;            // target when the call is on an object
    Ref<Component> component; // target when it is on a component
    const ResolvedMethod* method = nullptr;
    bool hasArgument = false;
    std::any argument;        // of the method's parameter type
};

// The non-generic part of WiredEventOf.
class WiredCalls {
public:
    const std::vector<WiredCall>& Calls() const { return calls_; }
    std::vector<WiredCall>& MutableCalls() { return calls_; }
    size_t CallCount() const { return calls_.size(); }

protected:
    // args point at the event's arguments, count of them.
    void InvokeCalls(const void* const* args, size_t count) const;

    std::vector<WiredCall> calls_;
};

// An event wired in a scene or template: its authored calls run first, in order, then the
// listeners added in code. A call whose target is gone is skipped; a call that fails is
// logged and the rest still run.
template <class... Args>
class WiredEventOf : public WiredCalls {
public:
    void Invoke(const Args&... args) const {
        const void* pointers[sizeof...(Args) + 1] = {static_cast<const void*>(&args)...};
        InvokeCalls(pointers, sizeof...(Args));
        listeners_.Invoke(args...);
    }

    EventToken AddListener(std::function<void(Args...)> listener) { return listeners_.Add(std::move(listener)); }
    void RemoveListener(EventToken token) { listeners_.Remove(token); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Count(); }

private:
    Event<Args...> listeners_;
};

using WiredEvent = WiredEventOf<>;

}  // namespace engine
