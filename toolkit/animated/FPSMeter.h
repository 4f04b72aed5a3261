#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace engine { class Label; }

namespace toolkit {

// Shows the smoothed frame rate; a double tap (two Restart calls within 0.3 s) reloads the
// scene.
class FPSMeter : public engine::Component {
    ENGINE_REFLECT(FPSMeter);

public:
    static constexpr float kDoubleTapSeconds = 0.3f;

    void OnCreate() override;
    void Update() override;
    void Restart();

private:
    engine::Ref<engine::Label> _fps;
    float _deltaTime = 0;
    float _lastTapTime = 0;
};

}  // namespace toolkit
