/*
 * Keeps the list of registered listeners and calls them from the newest to the oldest.
 */
#include "toolkit/events/GameEvent.h"

#include <algorithm>

#include "engine/scene/Reflection.h"
#include "toolkit/events/GameEventListener.h"

namespace toolkit {

ENGINE_REGISTER(GameEvent, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Events.GameEvent") {}

void GameEvent::Invoke() {
    // The index is signed so that an empty list starts at -1 and skips the loop. With A, B and C
    // registered, C removing itself at index 2 leaves B at index 1, which comes next.
    for (auto i = static_cast<std::ptrdiff_t>(_eventListeners.size()) - 1; i >= 0; --i) {
        // A response may have removed more than itself.
        if (static_cast<std::size_t>(i) >= _eventListeners.size()) continue;
        engine::Ref<GameEventListener> listener = _eventListeners[static_cast<std::size_t>(i)];
        if (listener) listener->OnEventInvoked();
    }
}

void GameEvent::AddListener(engine::Ref<GameEventListener> listener) {
    // A listener registered twice would otherwise answer each Invoke twice.
    if (std::find(_eventListeners.begin(), _eventListeners.end(), listener) == _eventListeners.end())
        _eventListeners.push_back(listener);
}

void GameEvent::RemoveListener(engine::Ref<GameEventListener> listener) {
    auto it = std::find(_eventListeners.begin(), _eventListeners.end(), listener);
    if (it != _eventListeners.end()) _eventListeners.erase(it);
}

}  // namespace toolkit
