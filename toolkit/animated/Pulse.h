#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"

namespace toolkit {

// Bursts of pulses: rests, then scales up and back _pulseCount times, and again. A burst
// interrupted by a disable resumes where it was, from the momentary scale.
class Pulse : public engine::Component {
    ENGINE_REFLECT(Pulse);

public:
    int _pulseCount = 2;
    float _pulseTime = 0.5f;
    float _pulseDelay = 5;
    float _pulseScale = 1.1f;
    bool _isPlayingOnEnable = true;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();

    bool IsPlaying() const { return _isPlaying; }
    int Counter() const { return _counter; }

private:
    engine::Task<> PulseOnce(engine::CancellationToken token);

    int _counter = 0;
    bool _isPlaying = false;
    std::optional<engine::CancellationTokenSource> _cancellationToken;
};

}  // namespace toolkit
