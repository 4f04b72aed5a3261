/*
 * Runs bursts made of a rest and then _pulseCount pulses, each growing to _pulseScale and
 * shrinking to 1. PulseOnce does one pulse and calls Play for the next, which gets a new
 * cancellation source, while _counter carries the place in the burst from one to the other. Stop
 * cancels the current source.
 */
#include "toolkit/animated/Pulse.h"

#include <cmath>

#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"

namespace toolkit {

ENGINE_REGISTER(Pulse, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.Pulse") {
    t.Field("_pulseCount", &Pulse::_pulseCount);
    t.Field("_pulseTime", &Pulse::_pulseTime);
    t.Field("_pulseDelay", &Pulse::_pulseDelay);
    t.Field("_pulseScale", &Pulse::_pulseScale);
    t.Field("_isPlayingOnEnable", &Pulse::_isPlayingOnEnable);
    t.Method("Play", &Pulse::Play);
    t.Method("Stop", &Pulse::Stop);
}

void Pulse::OnCreate() { _counter = _pulseCount; }

void Pulse::OnEnable() {
    if (_isPlayingOnEnable) Play();
}

void Pulse::OnDisable() {
    engine::Tweens::Kill(transform());
    Stop();
}

void Pulse::Play() {
    if (_isPlaying) return;
    _isPlaying = true;
    _cancellationToken.emplace();
    engine::Forget(PulseOnce(_cancellationToken->Token()));
}

void Pulse::Stop() {
    if (_cancellationToken) {
        // Taken out of the member before Cancel, so code that runs on the cancellation finds no
        // current source and does not play on.
        auto source = *_cancellationToken;
        _cancellationToken.reset();
        source.Cancel();
        source.Dispose();
    }
    _isPlaying = false;
}

// A member coroutine: it ends quietly when the component is destroyed.
engine::Task<> Pulse::PulseOnce(engine::CancellationToken token) {
    // With _pulseCount 2, OnCreate sets the counter to 2, so the first pulse rests and makes it 1,
    // the second makes it 2, and the third rests again.
    if (_counter == _pulseCount) {
        _counter = 0;
        auto rest = engine::DelayMilliseconds(static_cast<int>(std::lround(_pulseDelay * 1000)), token);
        co_await rest;
    }
    _counter += 1;
    auto up = engine::Tweens::Scale(transform(), _pulseScale, _pulseTime).SetEase(engine::Ease::InOutSine);
    engine::Task<> grown = engine::AwaitTween(up, token);
    co_await grown;
    if (token.IsCancellationRequested()) co_return;
    auto down = engine::Tweens::Scale(transform(), 1, _pulseTime).SetEase(engine::Ease::InOutSine);
    engine::Task<> shrunk = engine::AwaitTween(down, token);
    co_await shrunk;
    if (_cancellationToken && !_cancellationToken->IsCancellationRequested()) {
        // Play returns at once while this is set, so it is cleared to let the next pulse start.
        _isPlaying = false;
        Play();
    }
}

}  // namespace toolkit
