#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one subscription so it can be removed; 0 is none.
using EventToken = uint64_t;

// Multicast event of zero or more arguments. Invoke runs over a snapshot, so handlers may
// add or remove handlers (themselves included) while it runs. A handler can be removed by
// its token or by the owner key it was added with.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler, const void* owner = nullptr) {
        EventToken token = ++nextToken_;
        entries_.push_back(std::make_shared<Entry>(Entry{token, owner, std::move(handler), true}));
        return token;
    }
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
        for (auto& e : snapshot)
            if (e->alive) e->handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        const void* owner;
        Handler handler;
        bool alive;
    };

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

    std::vector<std::shared_ptr<Entry>> entries_;
    EventToken nextToken_ = 0;
};

}  // namespace engine
