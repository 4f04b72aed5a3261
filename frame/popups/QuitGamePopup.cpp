/*
 * Slides the quit question in and out and wires its buttons and the back key. ShowPopup and
 * HidePopup check the state and pass to TogglePopup, which starts the animation; its completion
 * callback then updates IsPopupShowed and the back key subscription. While a slide runs, both
 * calls are ignored.
 */
#include "frame/popups/QuitGamePopup.h"

#include "engine/core/Engine.h"
#include "engine/scene/Reflection.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "frame/popups/PopupSlide.h"

namespace frame {

ENGINE_REGISTER(QuitGamePopup, "WendaKolp.Structure.QuitGamePopup") {
    t.Field("acceptButton", &QuitGamePopup::acceptButton);
    t.Field("declineButton", &QuitGamePopup::declineButton);
    t.Field("blackout", &QuitGamePopup::blackout);
    t.Method("OnAcceptClick", &QuitGamePopup::OnAcceptClick);
    t.Method("HidePopup", &QuitGamePopup::HidePopup);
}

namespace {

engine::Ref<QuitGamePopup> s_instance;
std::function<void()> s_onAccept = [] { engine::Engine::Quit(); };

[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] {
        s_instance.Reset();
        // A reset also drops a replaced accept action and brings back quitting.
        s_onAccept = [] { engine::Engine::Quit(); };
    });
    return true;
}();

}  // namespace

engine::Ref<QuitGamePopup> QuitGamePopup::Instance() { return s_instance; }
std::function<void()>& QuitGamePopup::OnAcceptClickHandler() { return s_onAccept; }

void QuitGamePopup::TakeParts() {
    if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
    // The raycaster is taken from the blackout's object, so without a blackout there is none to
    // switch.
    if (!_graphicRaycaster && blackout) _graphicRaycaster = blackout->GetComponent<engine::GraphicRaycaster>();
}

void QuitGamePopup::OnCreate() {
    // The first popup created stays the shared instance until it is destroyed or the engine
    // resets.
    if (!s_instance) s_instance = GetComponent<QuitGamePopup>();
    TakeParts();
    if (_rectTransform) {
        engine::Vector2 p = _rectTransform->AnchoredPosition();
        _rectTransform->SetAnchoredPosition({p.x, _hidePosition});
    }
}

void QuitGamePopup::Start() {
    // Parts set after creation (built in code) are taken here.
    TakeParts();
    if (acceptButton) acceptToken_ = acceptButton->OnClick().AddListener([this] { OnAcceptClick(); });
    if (declineButton) declineToken_ = declineButton->OnClick().AddListener([this] { HidePopup(); });
}

void QuitGamePopup::ShowPopup() {
    if (!IsPopupShowed && !IsAnimating()) TogglePopup(true);
}

void QuitGamePopup::HidePopup() {
    if (IsPopupShowed && !IsAnimating()) TogglePopup(false);
}

void QuitGamePopup::OnAcceptClick() {
    if (s_onAccept) s_onAccept();
}

void QuitGamePopup::TogglePopup(bool state) {
    TakeParts();
    if (_tweenSequence) {
        engine::Sequence running = *_tweenSequence;
        // The field is emptied before the kill, and the local copy keeps the sequence reachable
        // for it.
        _tweenSequence.reset();
        running.Kill(true);
    }
    // Input switches at the start of the slide, so a panel on its way out no longer takes taps.
    if (_graphicRaycaster) _graphicRaycaster->SetEnabled(state);
    engine::Ref<QuitGamePopup> self = GetComponent<QuitGamePopup>();
    // With the default values, showing moves to y 0 and alpha 0.5, and hiding to y -2000 and alpha
    // 0, each in 0.5 seconds.
    _tweenSequence = PopupSlide(_rectTransform, state ? 0.0f : _hidePosition,
                                state ? engine::Ease::OutBack : engine::Ease::InBack, blackout,
                                state ? _blackOutFade : 0.0f, _duration, [self, state] {
                                    // The popup may be destroyed during the slide, so it is looked
                                    // up again here.
                                    auto* popup = self.Get();
                                    if (!popup) return;
                                    popup->_tweenSequence.reset();
                                    popup->IsPopupShowed = state;
                                    popup->HandleEscapeButtonSubscription(state);
                                });
    _tweenSequence->SetTarget(self);
}

void QuitGamePopup::HandleEscapeButtonSubscription(bool state) {
    if (state)
        EscapeButtonClickHandler::Subscribe([this] { HidePopup(); }, this);
    else
        EscapeButtonClickHandler::Unsubscribe(this);
}

// The button and back key handlers capture this, so they have to be removed before the object
// goes.
void QuitGamePopup::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
    EscapeButtonClickHandler::Unsubscribe(this);
    if (acceptButton) acceptButton->OnClick().RemoveListener(acceptToken_);
    if (declineButton) declineButton->OnClick().RemoveListener(declineToken_);
}

}  // namespace frame
