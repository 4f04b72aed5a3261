/*
 * Sample components that move their object by per-frame steps, a looping tween, a routine or
 * per-frame rotation. Each registers its underscored fields by name so that scene data can set
 * them. The per-frame ones scale by Time::DeltaTime, so their speed does not depend on the frame
 * rate.
 */
#include "engine/harness/SampleComponents.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Routine.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"

namespace engine {

ENGINE_REGISTER(Mover, "Engine.Harness.Mover") {
    t.Field("_velocity", &Mover::_velocity);
    t.Field("_range", &Mover::_range);
}

void Mover::Start() { start_ = transform().LocalPosition(); }

void Mover::Update() {
    Transform t = transform();
    Vector3 next = t.LocalPosition() + _velocity * Time::DeltaTime();
    // The step that crosses the range is still applied. With speed 1, range 1 and 0.25 s frames,
    // the object reaches 1.25, turns, and is back at 1.0 a frame later.
    if (Vector3::Distance(next, start_) > _range) _velocity = -_velocity;
    t.SetLocalPosition(next);
}

ENGINE_REGISTER(TweenBouncer, "Engine.Harness.TweenBouncer") {
    t.Field("_height", &TweenBouncer::_height);
    t.Field("_duration", &TweenBouncer::_duration);
}

void TweenBouncer::Start() {
    Transform t = transform();
    Tweens::MoveLocalY(t, t.LocalPosition().y + _height, _duration)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetTarget(object());
}

ENGINE_REGISTER(RoutineStepper, "Engine.Harness.RoutineStepper") {
    t.Field("_step", &RoutineStepper::_step);
    t.Field("_interval", &RoutineStepper::_interval);
    t.Field("_stepsEachWay", &RoutineStepper::_stepsEachWay);
}

namespace {
// Loops without end. The numbers are copies taken at Start, but self and steps point into the
// component, which must therefore outlive the routine. By default four steps of 0.25 reach 1.0,
// and four more return.
Routine StepBackAndForth(RoutineStepper* self, float step, float interval, int stepsEachWay, int* steps) {
    float direction = 1;
    for (;;) {
        for (int i = 0; i < stepsEachWay; ++i) {
            co_await Delay(interval);
            self->transform().Translate({step * direction, 0, 0});
            ++*steps;
        }
        direction = -direction;
    }
}
}  // namespace

void RoutineStepper::Start() { Routines::Start(this, StepBackAndForth(this, _step, _interval, _stepsEachWay, &steps_)); }

ENGINE_REGISTER(Spinner, "Engine.Harness.Spinner") { t.Field("_degreesPerSecond", &Spinner::_degreesPerSecond); }

void Spinner::Update() { transform().Rotate({0, 0, _degreesPerSecond * Time::DeltaTime()}); }

}  // namespace engine
