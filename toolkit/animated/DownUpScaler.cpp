/*
 * A press tweens the object to _originScale times _scale, and a release or exit tweens it back,
 * each over _time. The rest scale is taken once in OnCreate, so a scale set later by other code is
 * lost at the next ScaleBack.
 */
#include "toolkit/animated/DownUpScaler.h"

#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace toolkit {

ENGINE_REGISTER(DownUpScaler, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.DownUpScaler") {
    t.Field("_time", &DownUpScaler::_time);
    t.Field("_scale", &DownUpScaler::_scale);
    t.Field("_useOriginalScale", &DownUpScaler::_useOriginalScale);
}

void DownUpScaler::OnCreate() {
    _button = GetComponent<engine::Button>();
    // With the flag off, an object scaled to 2 shrinks to 0.95 and comes back to 1, not 2.
    _originScale = _useOriginalScale ? transform().LocalScale() : engine::Vector3{1, 1, 1};
}

void DownUpScaler::OnPointerDown(const engine::PointerEvent&) {
    // Without a button there is nothing that could be interactable.
    if (!_button || !_button->IsInteractable()) return;
    engine::Tweens::Scale(transform(), _originScale * _scale, _time).SetEase(engine::Ease::OutSine);
}

void DownUpScaler::OnPointerUp(const engine::PointerEvent&) { ScaleBack(); }
void DownUpScaler::OnPointerEnter(const engine::PointerEvent&) {}
void DownUpScaler::OnPointerExit(const engine::PointerEvent&) { ScaleBack(); }

// Does not ask about the button, so one disabled while pressed still returns to its size.
void DownUpScaler::ScaleBack() {
    engine::Tweens::Scale(transform(), _originScale, _time).SetEase(engine::Ease::InSine);
}

}  // namespace toolkit
