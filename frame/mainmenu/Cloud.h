#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"

namespace frame {

// A cloud drifting to the right across the sky; past the right edge it comes back in from the
// left at a new height and speed.
class Cloud : public engine::Component {
    ENGINE_REFLECT(Cloud);

public:
    static constexpr float kMinSpeed = 0.1f;
    static constexpr float kMaxSpeed = 0.5f;
    static constexpr float kMinHeight = 7;
    static constexpr float kMaxHeight = 10;

    float _maxPositionX = 33;

    float Speed() const { return _speed; }
    void UpdatePosition();
    void UpdateSpeed();

    void Start() override;
    void Update() override;

private:
    engine::Vector3 _position;
    float _speed = 0;
};

}  // namespace frame
