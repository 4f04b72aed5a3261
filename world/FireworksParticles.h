#pragma once
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace world {

// The fireworks of a solved puzzle: two groups of particle systems placed at the sides of the
// screen, and the sound of the object's audio player.
class FireworksParticles : public engine::Component {
    ENGINE_REFLECT(FireworksParticles);

public:
    engine::Transform _leftpart;
    engine::Transform _rightPart;

    void Play();
    size_t SystemCount() const { return _allSystems.size(); }

    void Start() override;

private:
    std::vector<engine::Ref<engine::ParticleSystem>> _allSystems;
};

}  // namespace world
