#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

// Identifies one subscription so it can be removed; 0 is none.
using EventToken = uint64_t;

namespace detail {
// The component behind an owner key, when the owner is one (none otherwise).
template <typename O>
ComponentId OwnerComponent(const O* owner) {
    if (!owner) return {};
    if constexpr (std::is_base_of_v<Component, O>) {
        return static_cast<const Component*>(owner)->Id();
    } else if constexpr (std::is_polymorphic_v<O>) {
        auto* c = dynamic_cast<const Component*>(owner);
        return c ? c->Id() : ComponentId{};
    } else {
        return {};
    }
}
void LogHandlerFailure(const char* what);
}  // namespace detail

// Multicast event of zero or more arguments. Invoke runs over a snapshot, so handlers may
// add or remove handlers (themselves included) while it runs. A handler can be removed by
// its token or by the owner key it was added with. A handler that throws is logged and the
// next one runs. A handler whose owner is a component is skipped and dropped once that
// component is gone, so a forgotten removal never calls into a freed object.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler) { return AddEntry(std::move(handler), nullptr, {}); }
    template <typename O>
    EventToken Add(Handler handler, const O* owner) {
        return AddEntry(std::move(handler), owner, detail::OwnerComponent(owner));
    }
    EventToken Add(Handler handler, std::nullptr_t) { return AddEntry(std::move(handler), nullptr, {}); }
    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

    void Remove(EventToken token) { RemoveIf([token](const Entry& e) { return e.token == token; }, true); }
    // Removes the most recent handler added for owner, as removing a bound method does.
    void RemoveOwner(const void* owner) { RemoveIf([owner](const Entry& e) { return e.owner == owner; }, true); }
    void RemoveAllOf(const void* owner) { RemoveIf([owner](const Entry& e) { return e.owner == owner; }, false); }
    void Clear() {
        for (auto& e : entries_) e->alive = false;
        entries_.clear();
    }
    // Replaces every handler with one.
    EventToken Set(Handler handler) {
        Clear();
        return Add(std::move(handler));
    }

    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        bool dropped = false;
        for (auto& e : snapshot) {
            if (!e->alive) continue;
            if (!e->ownerComponent.IsNone() && !detail::IsComponentAlive(e->ownerComponent)) {
                e->alive = false;
                dropped = true;
                continue;
            }
            try {
                e->handler(args...);
            } catch (const std::exception& failure) {
                detail::LogHandlerFailure(failure.what());
            } catch (...) {
                detail::LogHandlerFailure("unknown failure");
            }
        }
        if (dropped) std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        const void* owner;
        ComponentId ownerComponent;
        Handler handler;
        bool alive;
    };

    EventToken AddEntry(Handler handler, const void* owner, ComponentId ownerComponent) {
        EventToken token = ++nextToken_;
        entries_.push_back(std::make_shared<Entry>(Entry{token, owner, ownerComponent, std::move(handler), true}));
        return token;
    }

    template <typename Pred>
    void RemoveIf(Pred pred, bool lastOnly) {
        for (size_t i = entries_.size(); i-- > 0;) {
            if (pred(*entries_[i])) {
                entries_[i]->alive = false;
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                if (lastOnly) return;
            }
        }
    }

    // Invoke drops the handlers of dead owners as it meets them.
    mutable std::vector<std::shared_ptr<Entry>> entries_;
    EventToken nextToken_ = 0;
};

}  // namespace engine
