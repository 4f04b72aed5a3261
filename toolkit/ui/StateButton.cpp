/*
 * Trades what the image shows with a stored alternative, so the same ChangeView call serves both
 * directions. ChangeState and ResetState set _isPressed first and then call it; OnCreate settles
 * whether sprites or colours are traded.
 */
#include "toolkit/ui/StateButton.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/UiImage.h"

namespace toolkit {

ENGINE_REGISTER(StateButton, "WendaKolpUtils.WKToolkitUIElements.UIKit.StateButton") {
    t.Base<engine::Button>();
    t.Field("_stateImage", &StateButton::_stateImage);
    t.Field("_stateColor", &StateButton::_stateColor);
    t.Field("_isPressed", &StateButton::_isPressed);
    t.Method("ChangeState", &StateButton::ChangeState);
    t.Method("ResetState", &StateButton::ResetState);
}

void StateButton::OnCreate() {
    engine::Button::OnCreate();
    stateSprite_ = _stateImage.Get();
    swapsSprites_ = stateSprite_ != nullptr;
    if (_isPressed) ChangeView();
}

engine::Ref<engine::UiImage> StateButton::Image() const {
    if (auto image = TargetGraphic().As<engine::UiImage>()) return image;
    return GetComponent<engine::UiImage>();
}

void StateButton::ChangeState() {
    _isPressed = !_isPressed;
    ChangeView();
}

void StateButton::ResetState() {
    // ChangeView swaps rather than sets, so calling it on an unpressed button would bring up the
    // pressed look.
    if (!_isPressed) return;
    _isPressed = false;
    ChangeView();
}

void StateButton::ChangeView() {
    auto image = Image();
    if (!image) {
        engine::Log::Warning("StateButton on " + object().Name() + " has no image to change");
        return;
    }
    if (swapsSprites_) {
        auto shown = image->GetSprite();
        // With A on the image and B stored, this leaves B on the image and A stored; the next call
        // puts A back.
        image->SetSprite(std::exchange(stateSprite_, std::move(shown)));
        return;
    }
    engine::Color shown = image->GetColor();
    image->SetColor(_stateColor);
    _stateColor = shown;
}

}  // namespace toolkit
