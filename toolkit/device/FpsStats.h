#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace engine {
class Label;
}

namespace toolkit {

// A kept frame-rate label, smoothed over about ten frames.
class FpsStats : public engine::Component {
    ENGINE_REFLECT(FpsStats);

public:
    engine::Ref<engine::Label> fpsText;
    // Smoothed frame time in seconds; starts at 0, so the first reading is about ten times the rate.
    float deltaTime = 0;

    void Start() override;
    void Update() override;
};

}  // namespace toolkit
