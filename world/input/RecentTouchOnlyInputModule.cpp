/*
 * Feeds only the most recent touch to the pointer handling of the base module. Each Process call
 * lets the input component pick that touch, and the input's cancel event comes back here to cancel
 * the replaced finger's pointer.
 */
#include "world/input/RecentTouchOnlyInputModule.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/EventSystem.h"

namespace world::input {

ENGINE_REGISTER(RecentTouchOnlyInputModule, "RecentTouchOnly.RecentTouchOnlyInputModule") {}

void RecentTouchOnlyInputModule::OnCreate() {
    _input = GetComponent<RecentTouchOnlyInput>();
    if (!_input) {
        engine::Log::Error("RecentTouchOnlyInputModule needs a RecentTouchOnlyInput on '" + object().Name() + "'");
        return;
    }
    // Added under this as its key, which OnDestroy uses to remove it before the captured pointer
    // goes stale.
    _input->OnTouchCancel().Add([this](const engine::Touch& touch) { HandleTouchCancel(touch); }, this);
}

void RecentTouchOnlyInputModule::OnDestroy() {
    if (_input) _input->OnTouchCancel().RemoveAllOf(this);
}

void RecentTouchOnlyInputModule::Process() {
    auto system = GetEventSystem();
    // Only a known event system without focus stops the work; with none found, touches are still
    // processed.
    if (system && !system->HasFocus()) return;
    ProcessTouchEvents();
}

bool RecentTouchOnlyInputModule::ProcessTouchEvents() {
    if (engine::Input::TouchCount() == 0) {
        ReleaseVanished();
        return false;
    }
    if (!_input) return false;
    // Runs first, so a replaced finger is cancelled before the new one is processed in the same
    // call.
    _input->ProcessTouches();
    // Once the recent finger has gone nothing is found, and older fingers still down do not take
    // its place.
    if (const engine::Touch* recent = engine::Input::FindTouch(_input->MostRecentFingerId())) {
        engine::Touch touch = *recent;
        ProcessTouch(touch);
    }
    ReleaseVanished();
    return true;
}

void RecentTouchOnlyInputModule::HandleTouchCancel(const engine::Touch& cancelledTouch) { CancelPointer(cancelledTouch.fingerId); }

}  // namespace world::input
