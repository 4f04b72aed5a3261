/*
 * Registers the common base and guards its subscriber list with one mutex.
 */
#include "toolkit/variables/Variable.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(Variable, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Variables.Variable") {
    t.Field("_manualMode", &Variable::_manualMode);
}

engine::EventToken Variable::UpdateEvent::Add(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    return event_.Add(std::move(handler));
}

void Variable::UpdateEvent::Remove(engine::EventToken token) {
    std::lock_guard lock(mutex_);
    event_.Remove(token);
}

void Variable::UpdateEvent::Invoke() const {
    // Handlers run from a copy after the lock is released, on the invoking thread. Called under
    // the lock, a handler that subscribes or unsubscribes here would block on the mutex its own
    // thread holds.
    engine::Event<> snapshot;
    {
        std::lock_guard lock(mutex_);
        if (event_.Empty()) return;
        snapshot = event_;
    }
    snapshot.Invoke();
}

bool Variable::UpdateEvent::Empty() const {
    std::lock_guard lock(mutex_);
    return event_.Empty();
}

}  // namespace toolkit
