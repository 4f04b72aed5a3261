#include "engine/harness/SampleComponents.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(Mover, "Engine.Harness.Mover") {
    t.Field("_velocity", &Mover::_velocity);
    t.Field("_range", &Mover::_range);
}

void Mover::Start() { start_ = transform().LocalPosition(); }

void Mover::Update() {
    Transform t = transform();
    Vector3 next = t.LocalPosition() + _velocity * Time::DeltaTime();
    if (Vector3::Distance(next, start_) > _range) _velocity = -_velocity;
    t.SetLocalPosition(next);
}

ENGINE_REGISTER(Spinner, "Engine.Harness.Spinner") { t.Field("_degreesPerSecond", &Spinner::_degreesPerSecond); }

void Spinner::Update() { transform().Rotate({0, 0, _degreesPerSecond * Time::DeltaTime()}); }

}  // namespace engine
