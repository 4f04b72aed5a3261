#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace world {

// Fades to the room's snapshot over 1 s when it starts.
class SnapshotSoundFromLevel : public engine::Component {
    ENGINE_REFLECT(SnapshotSoundFromLevel);

public:
    engine::AssetRef<engine::AudioMixerSnapshot> _room;
    void Start() override;
};

}  // namespace world
