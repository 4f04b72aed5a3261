/*
 * Holds the tilt state that the camera's two motions share, and offers the controller through a
 * static reference that stays empty until OnCreate has run.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Tween.h"

namespace world {

// Returns the room's camera to its rest framing, or tilts it.
class CameraController : public engine::Component {
    ENGINE_REFLECT(CameraController);

public:
    // Rotate only subtracts from this size, so it is the widest view set here.
    static constexpr float kRestSize = 5.4f;
    static constexpr float kReturnDuration = 0.3f;

    static engine::Ref<CameraController> Instance() { return s_instance; }

    void ReturnZeroRotate();
    void Rotate(float force);
    bool IsAnimating() const { return _isAnim; }

    void OnCreate() override;

private:
    static inline engine::Ref<CameraController> s_instance;
    engine::Ref<engine::Camera> _camera;
    engine::Sequence _seq;
    // The angles last applied; the return starts from these, not from the transform.
    engine::Vector3 _rotation;
    float _force = 0;
    // Set by ReturnZeroRotate and cleared when its sequence ends or Rotate takes over.
    bool _isAnim = false;
};

}  // namespace world
