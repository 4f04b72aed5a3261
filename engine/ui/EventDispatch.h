#pragma once
#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// Delivering events to handlers on objects. A handler that throws is logged and the other
// handlers still run.
class EventDispatch {
public:
    // Runs call on every active and enabled handler H on target; true when there was one.
    template <class H, class F>
    static bool Execute(Object target, F&& call) {
        if (!target) return false;
        // A copy of the list: handlers may add components to the object.
        std::array<ComponentId, 16> ids{};
        std::vector<ComponentId> many;
        const ComponentId* list = ids.data();
        size_t n = target.ComponentIds().size();
        if (n <= ids.size()) {
            std::copy(target.ComponentIds().begin(), target.ComponentIds().end(), ids.begin());
        } else {
            many = target.ComponentIds();
            list = many.data();
        }
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            Component* c = detail::ComponentPtr(list[i]);
            if (!c || !c->IsActiveAndEnabled()) continue;
            auto* h = dynamic_cast<H*>(c);
            if (!h) continue;
            any = true;
            try {
                call(*h);
            } catch (const std::exception& e) {
                Log::Exception(std::string(c->TypeName()) + " event handler: " + e.what());
            } catch (...) {
                Log::Exception(std::string(c->TypeName()) + " event handler: unknown failure");
            }
        }
        return any;
    }

    // The object at or above from with an active, enabled handler H; none when there is none.
    template <class H>
    static Object FindHandler(Object from) {
        for (Transform t = from ? from.transform() : Transform(); t; t = t.Parent()) {
            if (HasHandler<H>(t.object())) return t.object();
        }
        return {};
    }

    // Execute on FindHandler(from); the object that handled it, or none.
    template <class H, class F>
    static Object ExecuteUp(Object from, F&& call) {
        Object target = FindHandler<H>(from);
        if (target) Execute<H>(target, call);
        return target;
    }

    template <class H>
    static bool HasHandler(Object o) {
        if (!o || !o.ActiveInHierarchy()) return false;
        for (ComponentId id : o.ComponentIds()) {
            Component* c = detail::ComponentPtr(id);
            if (c && c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
        }
        return false;
    }
};

}  // namespace engine
