/*
 * Show makes the images opaque, activates the object, starts the endless turn and arms a timer
 * that calls Hide. Hide fades the images and then deactivates the object. Both kill the timer and
 * the running fades before starting their own, so a Show can interrupt a Hide.
 */
#include "toolkit/animated/Preloader.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

namespace toolkit {

using engine::Tweens;

ENGINE_REGISTER(Preloader, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.Preloader") {
    t.Field("_speed", &Preloader::_speed);
    t.Field("_circle", &Preloader::_circle);
    t.Method("Show", &Preloader::Show);
    t.Method("Hide", &Preloader::Hide);
}

engine::Ref<engine::UiImage> Preloader::OwnImage() const { return GetComponent<engine::UiImage>(); }

engine::Ref<engine::UiImage> Preloader::CircleImage() const {
    return _circle ? _circle.object().GetComponent<engine::UiImage>() : engine::Ref<engine::UiImage>();
}

void Preloader::KillFades() {
    if (auto image = CircleImage()) Tweens::Kill(image);
    if (auto image = OwnImage()) Tweens::Kill(image);
}

void Preloader::Show() {
    // A fade-out still running would win the images back and close the preloader again.
    KillFades();
    // A fade of zero length, undoing the transparency an earlier Hide left.
    if (auto image = CircleImage()) Tweens::Fade(image, 1, 0);
    if (auto image = OwnImage()) Tweens::Fade(image, 1, 0);
    object().SetActive(true);
    StartRotation();
    // Only the latest show may hide by itself; an earlier one's timer would cut this one short.
    autoHide_.Kill();
    auto self = engine::RefTo(this);
    autoHide_ = Tweens::CreateSequence().AppendInterval(kAutoHideSeconds).AppendCallback([self] {
        if (!self) return;
        // Let go before Hide, which would otherwise kill the sequence whose callback is still
        // running.
        self->autoHide_ = {};
        self->Hide();
    });
    autoHide_.SetTarget(this);
}

void Preloader::StartRotation() {
    if (!_circle) {
        engine::Log::Warning("Preloader on " + object().Name() + " has no circle");
        return;
    }
    // Otherwise each Show would add another endless turn to the same circle.
    Tweens::Kill(_circle);
    // _speed is the length of one turn, so 2 spins at half the rate of 1. Linear easing keeps the
    // turn even where the loop restarts.
    Tweens::RotateLocal(_circle, -360, _speed, engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void Preloader::Hide() {
    autoHide_.Kill();
    autoHide_ = {};
    if (!object().ActiveSelf()) return;
    KillFades();
    if (auto image = CircleImage()) Tweens::Fade(image, 0, kFadeSeconds).SetEase(engine::Ease::InSine);
    // The fade of the object's own image decides when the object goes off; without that image it
    // goes off at once.
    if (auto image = OwnImage()) {
        auto self = object();
        Tweens::Fade(image, 0, kFadeSeconds).SetEase(engine::Ease::InSine).OnComplete([self]() mutable {
            if (self) self.SetActive(false);
        });
    } else {
        object().SetActive(false);
    }
    if (_circle) Tweens::Kill(_circle);
}

}  // namespace toolkit
