#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "toolkit/paths/BezierPath.h"

namespace toolkit {

// Carries an object along a chain of Bezier paths, one physics step at a time, turned to face
// where it goes, pausing between paths and starting over after the last while enabled.
class MovableObject : public engine::Component {
    ENGINE_REFLECT(MovableObject);

public:
    std::vector<engine::Ref<BezierPath>> _bezierPaths;
    float _pauseBetweenPaths = 0;
    engine::Transform _object;
    // Curve progress added each physics step, times _speedCurve at the step's length.
    float _speed = 0;
    engine::Curve _speedCurve;

    void OnEnable() override;

private:
    engine::Routine GoByTheRoute();

    // Disabling does not end the route, so enabling again replaces it rather than adding a second.
    engine::RoutineHandle route_;
};

}  // namespace toolkit
