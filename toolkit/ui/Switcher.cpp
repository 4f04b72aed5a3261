/*
 * Toggles the state button beside it, then tweens the knob to the mirrored position. The button
 * changes first, so a switch without a knob still changes state.
 */
#include "toolkit/ui/Switcher.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "toolkit/ui/StateButton.h"

namespace toolkit {

ENGINE_REGISTER(Switcher, "WendaKolpUtils.WKToolkitUIElements.UIKit.Switcher") {
    t.Field("_slider", &Switcher::_slider);
    t.Method("ChangeState", &Switcher::ChangeState);
}

void Switcher::ChangeState() {
    auto button = GetComponent<StateButton>();
    if (!button) {
        engine::Log::Warning("Switcher on " + object().Name() + " has no state button");
        return;
    }
    button->ChangeState();
    if (!_slider) {
        engine::Log::Warning("Switcher on " + object().Name() + " has no knob");
        return;
    }
    // A knob tween left running would fight the new one and could win the knob back.
    knobTween_.Kill();
    // Anchored x must be 0 at the track's centre: a knob resting at -20 slides to 20, and the next
    // change takes it back.
    float x = _slider->AnchoredPosition().x;
    knobTween_ = engine::UiTweens::AnchorPosX(_slider, -x, kSlideSeconds).SetEase(engine::Ease::OutSine);
}

}  // namespace toolkit
