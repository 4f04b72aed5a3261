#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"

namespace world {

// One flight path of a bat: the way points in order.
struct FlyWayPoints {
    ENGINE_REFLECT(FlyWayPoints);
    std::vector<engine::Transform> waypoints;
};

// A bat that flies its paths in shuffled passes, every path once a pass, pausing between flights.
class BatFlight : public engine::Component {
    ENGINE_REFLECT(BatFlight);

public:
    static constexpr float kFadeDuration = 0.2f;
    static constexpr int kPathResolution = 10;
    // Smaller moves than this between two updates do not turn the bat.
    static constexpr float kMoveTolerance = 1e-5f;

    std::vector<FlyWayPoints> waypoints;
    float speed = 5;
    float rotationSpeed = 5;
    float _delayBeforeStart = 2;
    engine::Ref<engine::AudioSource> _batSoundSource;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<> Fly();
    void Turn();

    engine::Vector3 _previousPosition;
    std::vector<FlyWayPoints> _points;
    int _index = 0;
    engine::Tween _moveTween;
    engine::CancellationTokenSource _tokenSource;
};

}  // namespace world
