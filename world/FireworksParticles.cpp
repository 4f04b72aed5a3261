/*
 * Collects the particle systems under two side groups at start. Play then sets the groups left and
 * right of the centre, plays the object's audio player if it has one, and starts the collected
 * systems; before Start has run there are none to start.
 */
#include "world/FireworksParticles.h"

#include "engine/scene/Reflection.h"
#include "frame/audio/AudioPlayer.h"
#include "toolkit/screen/ScreenUtils.h"

namespace world {

ENGINE_REGISTER(FireworksParticles, "Sandbox.Gameplay.FireworksParticles") {
    t.Field("_leftpart", &FireworksParticles::_leftpart);
    t.Field("_rightPart", &FireworksParticles::_rightPart);
    t.Method("Play", &FireworksParticles::Play);
}

void FireworksParticles::Start() {
    // Clearing first keeps a repeated Start from listing a system twice.
    _allSystems.clear();
    for (engine::Transform group : {_leftpart, _rightPart}) {
        if (!group) continue;
        for (engine::Transform child : group.Children())
            if (auto system = child.object().GetComponent<engine::ParticleSystem>()) _allSystems.push_back(system);
    }
}

void FireworksParticles::Play() {
    // A quarter of the width less one: a width of 20 gives 4, so the groups go to x -4 and 4. A
    // width of 4 or below gives zero or less, and 3 is used instead.
    float w = toolkit::ScreenUtils::ScreenUtils::ScreenWidth(1) * 0.25f - 1;
    if (w <= 0) w = 3;
    if (_leftpart) _leftpart.SetLocalPosition({-w, _leftpart.LocalPosition().y, 0});
    if (_rightPart) _rightPart.SetLocalPosition({w, _rightPart.LocalPosition().y, 0});
    if (auto player = GetComponent<frame::AudioPlayer>()) player->Play(false);
    for (auto& system : _allSystems)
        if (system) system->Play();
}

}  // namespace world
