/*
 * Applies the assigned mixer snapshot in Start with a transition time of zero; with none assigned
 * it does nothing.
 */
#include "world/AudioMixerSnapshotSetter.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(AudioMixerSnapshotSetter, "Sandbox.Gameplay.AudioMixerSnapshotSetter") {
    t.Field("_snapshot", &AudioMixerSnapshotSetter::_snapshot);
}

void AudioMixerSnapshotSetter::Start() {
    if (auto snapshot = _snapshot.Get()) snapshot->TransitionTo(0);
}

}  // namespace world
