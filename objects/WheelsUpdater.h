#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "objects/Wheel.h"

namespace objects {

// Turns a vehicle's wheels and plays its rolling sound while the vehicle moves sideways within
// the room; the room's own scroll moves the room's root, not the vehicle's local x.
class WheelsUpdater : public engine::Component {
    ENGINE_REFLECT(WheelsUpdater);

public:
    static constexpr float kSoundStopDelay = 0.3f;

    engine::Ref<engine::AudioSource> _audioSource;
    std::vector<engine::Ref<Wheel>> _wheels;

    float XPosition() const { return transform().LocalPosition().x; }
    void UpdateWheels(float distance);

    void OnCreate() override { _lastFrameX = XPosition(); }
    void Update() override;

private:
    float _lastFrameX = 0;
    float _timeWaitSound = 0;
};

}  // namespace objects
