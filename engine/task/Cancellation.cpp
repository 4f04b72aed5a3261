/*
 * Keeps each cancellation in one shared CancelState, a flag plus a list of callbacks, to which
 * sources and tokens are mere handles. Canceling sets the flag, runs the callbacks and empties the
 * list. A linked source registers a callback on its parents and keeps the ids, so that it can take
 * those callbacks back once it is canceled or disposed.
 */
#include "engine/task/Cancellation.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/task/CancelState.h"

namespace engine {
namespace detail {

void CancelState::Cancel() {
    if (canceled || disposed) return;
    // Set before the loop, so a callback that calls Cancel again returns at once.
    canceled = true;
    firing = true;
    // By index: a callback may register (runs at once, not appended) or remove (nulled) entries.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].callback) continue;
        // Moved to a local so that a callback which unregisters itself does not destroy the
        // function being run.
        auto callback = std::move(entries[i].callback);
        entries[i].callback = nullptr;
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Exception(std::string("cancellation callback: ") + e.what());
        } catch (...) {
            Log::Exception("cancellation callback: unknown failure");
        }
    }
    entries.clear();
    firing = false;
    DropLinks();
}

uint64_t CancelState::Add(std::function<void()> callback) {
    // The callback is dropped unrun here; Register handles a canceled state before it calls Add.
    if (canceled) return 0;
    uint64_t id = nextId++;
    entries.push_back({id, std::move(callback)});
    return id;
}

void CancelState::Remove(uint64_t id) {
    if (id == 0) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id != id) continue;
        if (firing) entries[i].callback = nullptr;
        else entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void CancelState::DropLinks() {
    // When a parent's firing got us here, Remove finds that parent firing too and just nulls the
    // entry.
    auto dropped = std::move(links);
    links.clear();
    for (auto& link : dropped)
        if (auto parent = link.parent.lock()) parent->Remove(link.id);
}

}  // namespace detail

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->canceled; }

uint64_t CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return 0;
    if (state_->canceled) {
        callback();
        return 0;
    }
    return state_->Add(std::move(callback));
}

void CancellationToken::Unregister(uint64_t id) const {
    if (state_) state_->Remove(id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}

bool CancellationTokenSource::IsCancellationRequested() const { return state_->canceled; }

void CancellationTokenSource::Cancel() {
    // A callback may destroy this source; the copy keeps the state alive until Cancel returns.
    auto keep = state_;
    keep->Cancel();
}

void CancellationTokenSource::Dispose() {
    state_->DropLinks();
    state_->disposed = true;
}

CancellationTokenSource CancellationTokenSource::CreateLinked(const CancellationToken& a, const CancellationToken& b) {
    CancellationTokenSource source;
    // Weak, so a parent's callback list does not keep the linked state alive.
    std::weak_ptr<detail::CancelState> weak = source.state_;
    for (const CancellationToken* parent : {&a, &b}) {
        const auto& p = parent->State();
        if (!p) continue;
        if (p->canceled) {
            // If b is the canceled one, this also drops the link to a made in the previous turn.
            source.Cancel();
            break;
        }
        uint64_t id = p->Add([weak] {
            if (auto s = weak.lock()) s->Cancel();
        });
        source.state_->links.push_back({p, id});
    }
    return source;
}

}  // namespace engine
