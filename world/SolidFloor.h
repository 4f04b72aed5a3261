#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"

namespace world {

// A short-lived solid floor under a falling object; it goes back to its pool by itself 10 s after
// it was handed out.
class SolidFloor : public engine::Component {
    ENGINE_REFLECT(SolidFloor);

public:
    static constexpr float kLifetime = 10.0f;

    void UpdatePositionX(float positionX);
    void UpdatePositionY(float positionY);
    void ResetTimer() { _timer = 0; }
    float Timer() const { return _timer; }
    bool InPool() const { return _inPool; }

    void Update() override;

private:
    friend class SolidFloorsController;
    engine::Vector3 _position;
    float _timer = 0;
    bool _inPool = false;
};

}  // namespace world
