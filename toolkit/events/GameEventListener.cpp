/*
 * Ties a listener's registration to its enabled state and passes each raised event on to the wired
 * response.
 */
#include "toolkit/events/GameEventListener.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(GameEventListener, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Events.GameEventListener") {
    t.Field("_event", &GameEventListener::_event);
    t.Field("_response", &GameEventListener::_response);
    t.Method("OnEventInvoked", &GameEventListener::OnEventInvoked);
}

void GameEventListener::OnEnable() {
    // The event must be set before enabling, since registration happens only here; without one the
    // listener stays unregistered.
    if (!_event) {
        engine::Log::Error("GameEventListener on '" + object().Name() + "' has no event");
        return;
    }
    _event->AddListener(engine::RefTo(this));
}

void GameEventListener::OnDisable() {
    // Removing an unregistered listener does nothing, so this needs no record of whether OnEnable
    // succeeded.
    if (_event) _event->RemoveListener(engine::RefTo(this));
}

void GameEventListener::OnEventInvoked() { _response.Invoke(); }

}  // namespace toolkit
