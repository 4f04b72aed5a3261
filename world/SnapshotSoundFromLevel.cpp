/*
 * Requests the snapshot transition once, in Start; if no snapshot is available, the mix is left as
 * it was.
 */
#include "world/SnapshotSoundFromLevel.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(SnapshotSoundFromLevel, "Sandbox.Gameplay.SnapshotSoundFromLevel") {
    t.Field("_room", &SnapshotSoundFromLevel::_room);
}

void SnapshotSoundFromLevel::Start() {
    if (auto snapshot = _room.Get()) snapshot->TransitionTo(1);
}

}  // namespace world
