#pragma once
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace objects {

// Crumbs that fly while a character eats, in the colour of the food.
class FoodParticle : public engine::Component {
    ENGINE_REFLECT(FoodParticle);

public:
    void Play(engine::Color color);
    void Start() override;

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
};

// A character's tail, which vehicles hide.
class CharacterTail : public engine::Component {
    ENGINE_REFLECT(CharacterTail);

public:
    static constexpr float kTime = 0.3f;
    void Activate();
    void DeActivate();

    engine::Transform _tailTransform;
};

}  // namespace objects
