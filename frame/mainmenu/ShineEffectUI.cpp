/*
 * Spins an element while its scale swings between two limits. isScalingUp carries the direction
 * from one frame to the next.
 */
#include "frame/mainmenu/ShineEffectUI.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(ShineEffectUI, "WendaKolp.Structure.MainMenu.ShineEffectUI") {
    t.Field("rotationSpeed", &ShineEffectUI::rotationSpeed);
    t.Field("scaleSpeed", &ShineEffectUI::scaleSpeed);
    t.Field("minScale", &ShineEffectUI::minScale);
    t.Field("maxScale", &ShineEffectUI::maxScale);
    t.Field("isScalingUp", &ShineEffectUI::isScalingUp);
}

void ShineEffectUI::Update() {
    float dt = engine::Time::DeltaTime();
    transform().Rotate({0, 0, -rotationSpeed * dt});
    float step = scaleSpeed * dt;
    engine::Vector3 scale = transform().LocalScale();
    if (isScalingUp) {
        scale = scale + engine::Vector3{step, step, step};
        // Tested after the step and on x alone, so the scale can pass a limit by part of a step:
        // 1.19 plus 0.02 reaches 1.21 against a maximum of 1.2, then shrinks from the next frame.
        if (scale.x >= maxScale) isScalingUp = false;
    } else {
        scale = scale - engine::Vector3{step, step, step};
        if (scale.x <= minScale) isScalingUp = true;
    }
    transform().SetLocalScale(scale);
}

}  // namespace frame
