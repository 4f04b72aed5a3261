/*
 * Each InvokeAction starts a routine of its own that waits _delay and then invokes
 * _actionResponse, so waits can overlap.
 */
#include "toolkit/animated/PostponedAction.h"

#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"

namespace toolkit {

ENGINE_REGISTER(PostponedAction, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.PostponedAction") {
    t.Field("_delay", &PostponedAction::_delay);
    t.Field("_actionResponse", &PostponedAction::_actionResponse);
    t.Method("InvokeAction", &PostponedAction::InvokeAction);
    t.Method("ResetActionDelay", &PostponedAction::ResetActionDelay);
}

void PostponedAction::InvokeAction() { lastRoutine_ = engine::Routines::Start(this, RaiseAfterDelay()); }

// After two InvokeAction calls the handle of the first is overwritten, so its event still comes.
void PostponedAction::ResetActionDelay() { engine::Routines::Stop(lastRoutine_); }

engine::Routine PostponedAction::RaiseAfterDelay() {
    co_await engine::Delay(_delay);
    _actionResponse.Invoke();
}

}  // namespace toolkit
