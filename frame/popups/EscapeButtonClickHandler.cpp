/*
 * Reads the back key for whoever subscribes and limits how often a press gets through. The
 * subscribers, the registered component and the elapsed time sit in one static state, outside the
 * component. The first component to be created registers itself and survives scene loads; a later
 * one destroys its own object.
 */
#include "frame/popups/EscapeButtonClickHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/EventSystem.h"

namespace frame {

ENGINE_REGISTER(EscapeButtonClickHandler, "WendaKolp.Structure.EscapeButtonClickHandler") {}

namespace {

struct State {
    engine::Event<> clicked;
    engine::Ref<EscapeButtonClickHandler> instance;
    float counter = 0;
};

State& S() {
    static State s;
    return s;
}

// Handlers, the instance and the counter are process state; a reset starts them afresh.
[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] { S() = State{}; });
    return true;
}();

}  // namespace

engine::Event<>& EscapeButtonClickHandler::OnBackButtonClicked() { return S().clicked; }

engine::EventToken EscapeButtonClickHandler::Subscribe(std::function<void()> action, const void* owner) {
    return S().clicked.Add(std::move(action), owner);
}

void EscapeButtonClickHandler::Unsubscribe(const void* owner) { S().clicked.RemoveOwner(owner); }
void EscapeButtonClickHandler::Unsubscribe(engine::EventToken token) { S().clicked.Remove(token); }

engine::Ref<EscapeButtonClickHandler> EscapeButtonClickHandler::_instance() { return S().instance; }
float EscapeButtonClickHandler::_frameCounter() { return S().counter; }

void EscapeButtonClickHandler::OnCreate() {
    if (S().instance && S().instance.Get() != this) {
        engine::Object::Destroy(object());
        return;
    }
    S().instance = object().GetComponent<EscapeButtonClickHandler>();
    object().KeepAcrossLoads();
}

void EscapeButtonClickHandler::Update() {
    // A duplicate lives until the end of its first frame; only the registered one counts.
    if (S().instance.Get() != this) return;
    S().counter += engine::Time::DeltaTime();
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    if (!engine::EventSystem::Current()) return;
    // The counter starts at 0, so presses in the first 0.6 seconds are dropped. After an accepted
    // press, one 0.5 seconds later is ignored without restarting the wait, and one at 0.7 seconds
    // gets through.
    if (S().counter <= FrameDelta) return;
    S().counter = 0;
    S().clicked.Invoke();
}

void EscapeButtonClickHandler::OnDestroy() {
    // A duplicate being destroyed must leave the registered instance in place.
    if (S().instance.Get() == this) S().instance.Reset();
}

}  // namespace frame
