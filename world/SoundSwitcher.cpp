/*
 * Watches the level's x position and starts a snapshot transition when it crosses the threshold,
 * not on each frame.
 */
#include "world/SoundSwitcher.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(SoundSwitcher, "Sandbox.Gameplay.SoundSwitcher") {
    t.Field("_level", &SoundSwitcher::_level);
    t.Field("_street", &SoundSwitcher::_street);
    t.Field("_room", &SoundSwitcher::_room);
}

void SoundSwitcher::Update() {
    if (!_level) return;
    float x = _level.Position().x;
    if (_isStreet && x >= kStreetX) {
        _isStreet = false;
        if (auto street = _street.Get()) street->TransitionTo(1);
    } else if (!_isStreet && x < kStreetX) {
        _isStreet = true;
        if (auto room = _room.Get()) room->TransitionTo(1);
    }
}

}  // namespace world
