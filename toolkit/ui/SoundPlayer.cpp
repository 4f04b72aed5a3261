/*
 * Plays the kit's click on a button press or a direct call, then runs the caller's callback once
 * the wait is over. Start subscribes to the button on the same object, and OnDestroy unsubscribes
 * with the token kept in between. _isPlaying stops the clip from being started again during a
 * wait, while a stored _clickCallback turns new calls away until WaitForClickEnd takes it.
 */
#include "toolkit/ui/SoundPlayer.h"

#include <exception>

#include "engine/audio/Sounds.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/ui/Button.h"

namespace toolkit {

ENGINE_REGISTER(SoundPlayer, "WendaKolpUtils.WKToolkitUIElements.UIKit.SoundPlayer") {
    t.Field("_uiSounds", &SoundPlayer::_uiSounds);
    t.Method("PlayClickSound", static_cast<void (SoundPlayer::*)()>(&SoundPlayer::PlayClickSound));
}

void SoundPlayer::Start() {
    button_ = GetComponent<engine::Button>();
    if (!button_) return;
    auto self = engine::RefTo(this);
    clickListener_ = button_->OnClick().AddListener([self] {
        if (self) self->PlayClickSound();
    });
}

void SoundPlayer::OnDisable() {
    // The waits die with the activation; a click left marked as running would refuse every
    // later callback for good.
    _isPlaying = false;
    // The waiting callback is dropped here, not run.
    _clickCallback = nullptr;
}

void SoundPlayer::OnDestroy() {
    if (clickListener_ != 0 && button_) button_->OnClick().RemoveListener(clickListener_);
    clickListener_ = 0;
}

void SoundPlayer::PlayClickSound() { PlayClickSound(nullptr); }

void SoundPlayer::PlayClickSound(std::function<void()> onFinishCallback) {
    if (_clickCallback) return;
    if (!object().ActiveInHierarchy()) {
        engine::Log::Warning("SoundPlayer on " + object().Name() + " cannot play while inactive");
        return;
    }
    _clickCallback = std::move(onFinishCallback);
    // A callback given 0.3 s into a click that had none joins that click: the wait already running
    // ends at 0.4 s and takes it.
    if (!_isPlaying) {
        _isPlaying = true;
        auto clip = _uiSounds ? _uiSounds->SoundClick().Get() : nullptr;
        if (clip) {
            engine::Sounds::PlayInterfaceSound(clip);
        } else if (!warnedNoSounds_) {
            warnedNoSounds_ = true;
            engine::Log::Warning("SoundPlayer on " + object().Name() + " has no click sound");
        }
    }
    engine::Routines::Start(this, WaitForClickEnd());
}

engine::Routine SoundPlayer::WaitForClickEnd() {
    co_await engine::Delay(kClickLength);
    _isPlaying = false;
    // Taken out and cleared before the call, so the callback can itself ask for a click with a new
    // callback without being refused.
    auto callback = std::move(_clickCallback);
    _clickCallback = nullptr;
    if (!callback) co_return;
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Error("SoundPlayer callback on " + object().Name() + " failed: " + e.what());
    }
}

}  // namespace toolkit
