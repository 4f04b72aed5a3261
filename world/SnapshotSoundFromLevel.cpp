#include "world/SnapshotSoundFromLevel.h"

#include "engine/scene/Reflection.h"

namespace world {

namespace {
void Transition(const engine::AssetRef<engine::AudioMixerSnapshot>& snapshot, float seconds) {
    if (auto s = snapshot.Get()) s->TransitionTo(seconds);
}
}  // namespace

ENGINE_REGISTER(AudioMixerSnapshotSetter, "Sandbox.Gameplay.AudioMixerSnapshotSetter") {
    t.Field("_snapshot", &AudioMixerSnapshotSetter::_snapshot);
}
void AudioMixerSnapshotSetter::Start() { Transition(_snapshot, 0); }

ENGINE_REGISTER(SnapshotSoundFromLevel, "Sandbox.Gameplay.SnapshotSoundFromLevel") {
    t.Field("_room", &SnapshotSoundFromLevel::_room);
}
void SnapshotSoundFromLevel::Start() { Transition(_room, 1); }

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
        Transition(_street, 1);
    } else if (!_isStreet && x < kStreetX) {
        _isStreet = true;
        Transition(_room, 1);
    }
}

}  // namespace world
