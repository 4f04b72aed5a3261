#pragma once
// Engine-side components for the sample scene and for tests that need something that moves.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"

namespace engine {

// Moves its object at a velocity and turns back once it is range away from where it started.
class Mover : public Component {
    ENGINE_REFLECT(Mover);
    Vector3 _velocity{1, 0, 0};
    float _range = 1;
    Vector3 start_;

public:
    void Start() override;
    void Update() override;
    Vector3 Velocity() const { return _velocity; }
};

// Bounces its object up and back by a looping tween.
class TweenBouncer : public Component {
    ENGINE_REFLECT(TweenBouncer);
    float _height = 1;
    float _duration = 0.5f;

public:
    void Start() override;
};

// Steps its object sideways from a routine, one step a fixed interval, back and forth.
class RoutineStepper : public Component {
    ENGINE_REFLECT(RoutineStepper);
    float _step = 0.25f;
    float _interval = 0.25f;
    int _stepsEachWay = 4;

public:
    void Start() override;
    int Steps() const { return steps_; }

private:
    int steps_ = 0;
};

// Turns its object about z.
class Spinner : public Component {
    ENGINE_REFLECT(Spinner);
    float _degreesPerSecond = 90;

public:
    void Update() override;
};

}  // namespace engine
