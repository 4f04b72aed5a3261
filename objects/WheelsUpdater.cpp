/*
 * Compares the local x with the previous frame's on each Update, then either rolls the wheels by
 * the difference or lets the sound run out.
 */
#include "objects/WheelsUpdater.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(WheelsUpdater, "Sandbox.Gameplay.Transport.WheelsUpdater") {
    t.Field("_audioSource", &WheelsUpdater::_audioSource);
    t.Field("_wheels", &WheelsUpdater::_wheels);
}

void WheelsUpdater::UpdateWheels(float distance) {
    if (_audioSource && !_audioSource->IsPlaying()) _audioSource->Play();
    for (auto& wheel : _wheels)
        if (wheel) wheel->UpdateRotation(distance);
    // Movement restarts the wait, so the sound stops only after kSoundStopDelay without any; a
    // pause of 0.2 s does not cut it.
    _timeWaitSound = 0;
}

void WheelsUpdater::Update() {
    float x = XPosition();
    _timeWaitSound += engine::Time::DeltaTime();
    if (x != _lastFrameX) {
        UpdateWheels(x - _lastFrameX);
    } else if (_audioSource && _audioSource->IsPlaying() && _timeWaitSound >= kSoundStopDelay) {
        _audioSource->Stop();
        _timeWaitSound = 0;
    }
    _lastFrameX = x;
}

}  // namespace objects
