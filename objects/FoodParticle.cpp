/*
 * Starts the eating particles in a given colour, and grows or shrinks a tail between scale 0 and 1
 * over kTime; without a particle system or a tail transform the calls do nothing.
 */
#include "objects/FoodParticle.h"

#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"

namespace objects {

ENGINE_REGISTER(FoodParticle, "Sandbox.Gameplay.Characters.FoodParticle") {}

ENGINE_REGISTER(CharacterTail, "Sandbox.Gameplay.Characters.CharacterTail") {
    t.Field("_tailTransform", &CharacterTail::_tailTransform);
}

void FoodParticle::Start() { _particleSystem = GetComponent<engine::ParticleSystem>(); }

void FoodParticle::Play(engine::Color color) {
    // Play may come before Start, so the particle system is looked up here as well.
    if (!_particleSystem) _particleSystem = GetComponent<engine::ParticleSystem>();
    if (!_particleSystem) return;
    _particleSystem->startColor = color;
    _particleSystem->Play();
}

void CharacterTail::Activate() {
    if (_tailTransform) engine::Tweens::Scale(_tailTransform, 1.0f, kTime).SetTarget(object());
}

void CharacterTail::DeActivate() {
    if (_tailTransform) engine::Tweens::Scale(_tailTransform, 0.0f, kTime).SetTarget(object());
}

}  // namespace objects
