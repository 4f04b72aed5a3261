/*
 * Tilts the camera's transform and narrows its view to match, or eases both back to rest. Rotate
 * moves a stored force a little towards the requested one on each call, so it must be called
 * repeatedly to reach it. ReturnZeroRotate runs a timed sequence instead, and a Rotate call during
 * it takes over.
 */
#include "world/CameraController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"

namespace world {

ENGINE_REGISTER(CameraController, "Sandbox.Gameplay.CameraController") {}

void CameraController::OnCreate() {
    // The latest controller created becomes the shared instance.
    s_instance = engine::Ref<CameraController>(this);
    _camera = engine::Camera::Main();
}

void CameraController::ReturnZeroRotate() {
    _isAnim = true;
    if (_seq.IsActive()) _seq.Kill();
    if (!_camera) _camera = engine::Camera::Main();
    engine::Ref<engine::Camera> camera = _camera;
    engine::Ref<CameraController> self(this);
    // The callbacks test their references on every step, as the camera or controller may be
    // destroyed while the tween runs.
    auto size = engine::Tweens::To([camera] { return camera ? camera->OrthographicSize() : kRestSize; },
                                   [camera](float s) {
                                       if (camera) camera->SetOrthographicSize(s);
                                   },
                                   kRestSize, kReturnDuration);
    auto rotation = engine::Tweens::To([self] { return self ? self->_rotation : engine::Vector3{}; },
                                       [self](engine::Vector3 r) {
                                           if (!self) return;
                                           self->_rotation = r;
                                           self->transform().SetEulerAngles(r);
                                       },
                                       engine::Vector3{}, kReturnDuration);
    _seq = engine::Tweens::CreateSequence()
               .Insert(0, size)
               .Insert(0, rotation)
               .InsertCallback(kReturnDuration, [self] {
                   if (self) self->_isAnim = false;
               })
               .SetTarget(this);
}

void CameraController::Rotate(float force) {
    if (_isAnim) {
        // Killed before the new tilt is applied, or the sequence would go on writing its own
        // angles over it.
        if (_seq.IsActive()) _seq.Kill();
        _isAnim = false;
    }
    if (std::fabs(_force - force) > 0.0005f) {
        float step = 0.01f * engine::Time::DeltaTime();
        // The step is capped by the remaining distance, so the force never overshoots. It moves by
        // 0.01 a second: from 0 to 0.005 takes about half a second.
        _force += _force < force ? std::fmin(step, force - _force) : -std::fmin(step, _force - force);
    }
    _rotation = {0, 0, _force * 2000};
    transform().SetEulerAngles(_rotation);
    if (!_camera) _camera = engine::Camera::Main();
    // The view narrows alike for both directions: a force of 0.003 tilts by 6 degrees and takes 1
    // off the size, 5.4 to 4.4.
    if (_camera) _camera->SetOrthographicSize(kRestSize - std::fabs(_force * 2000 * 0.5f / 3));
}

}  // namespace world
