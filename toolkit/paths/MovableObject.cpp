#include "toolkit/paths/MovableObject.h"

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(MovableObject, "BezierMoving.MovableObject") {
    t.Field("_bezierPaths", &MovableObject::_bezierPaths);
    t.Field("_pauseBetweenPaths", &MovableObject::_pauseBetweenPaths);
    t.Field("_object", &MovableObject::_object);
    t.Field("_speed", &MovableObject::_speed);
    t.Field("_speedCurve", &MovableObject::_speedCurve);
}

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

using Controls = std::array<Vector2, 4>;

// False for a path that is gone or lacks any of its four points.
bool ControlsOf(const engine::Ref<BezierPath>& path, Controls& out) {
    if (!path || path->Points.size() < out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!path->Points[i]) return false;
        Vector3 p = path->Points[i].LocalPosition();
        out[i] = {p.x, p.y};
    }
    return true;
}

// Not clamped: the last step may pass a little beyond the end point.
Vector2 PointAt(const Controls& p, float t) {
    float u = 1 - t;
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

// The rotation whose z axis points along forward and whose y axis leans towards up.
Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrLength() == 0) return Quaternion::Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrLength() < 1e-12f) r = Vector3::Cross(std::abs(f.y) < 0.99f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}, f);
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f of the rotation matrix.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, s / 4};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1 + r.x - u.y - f.z) * 2;
        q = {s / 4, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1 + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, s / 4, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1 + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, s / 4, (r.y - u.x) / s};
    }
    return q.Normalized();
}

// Faces the point with the look rotation towards it, backward as the up hint, kept to its
// turn about z.
void FaceAndPlace(engine::Transform object, Vector2 point) {
    Vector3 local = object.LocalPosition();
    Quaternion look = LookRotation({point.x - local.x, point.y - local.y, -local.z}, -object.Forward());
    object.SetRotation(Quaternion{0, 0, look.z, look.w}.Normalized());
    object.SetLocalPosition({point.x, point.y, 0});
}

}  // namespace

void MovableObject::OnEnable() {
    engine::Routines::Stop(route_);
    route_ = engine::Routines::Start(this, GoByTheRoute());
}

engine::Routine MovableObject::GoByTheRoute() {
    float t = 0;
    if (!IsActiveAndEnabled() || _bezierPaths.empty()) co_return;
    if (!_object) {
        engine::Log::Warning("MovableObject on " + object().Name() + " has nothing to move");
        co_return;
    }
    while (true) {
        bool travelled = false;
        for (std::size_t i = 0; i < _bezierPaths.size(); ++i) {
            Controls p;
            if (!ControlsOf(_bezierPaths[i], p)) continue;
            travelled = true;
            while (t < 1) {
                if (!_object) co_return;
                t += _speed * _speedCurve.Evaluate(engine::Time::DeltaTime());
                FaceAndPlace(_object, PointAt(p, t));
                co_await engine::NextFixedStep();
            }
            t = 0;
            co_await engine::Delay(_pauseBetweenPaths);
        }
        if (!travelled) {
            // Going round again would spin without ever waiting.
            engine::Log::Warning("MovableObject on " + object().Name() + " has no complete path");
            co_return;
        }
        if (!IsActiveAndEnabled()) co_return;
    }
}

}  // namespace toolkit
