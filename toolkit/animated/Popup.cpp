/*
 * Show activates the object and grows _window from zero to full size; Hide shrinks it and
 * deactivates the object only once the shrink has ended. Without a window both switch the object
 * at once.
 */
#include "toolkit/animated/Popup.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"

namespace toolkit {

ENGINE_REGISTER(Popup, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.Popup") {
    t.Field("_window", &Popup::_window);
    t.Method("Show", &Popup::Show);
    t.Method("Hide", &Popup::Hide);
}

void Popup::OnCreate() { object().SetActive(false); }

void Popup::Show() {
    object().SetActive(true);
    if (!_window) return;
    // A hide still scaling out would close the popup again when it ends.
    engine::Tweens::Kill(_window);
    _window.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(_window, 1, kSeconds).SetEase(engine::Ease::OutBack);
}

void Popup::Hide() {
    if (!_window) {
        object().SetActive(false);
        return;
    }
    engine::Tweens::Kill(_window);
    // The callback holds the object, not this, and checks it, as it may be destroyed during the
    // tween.
    auto self = object();
    engine::Tweens::Scale(_window, 0, kSeconds).SetEase(engine::Ease::InBack).OnComplete([self]() mutable {
        if (self) self.SetActive(false);
    });
}

}  // namespace toolkit
