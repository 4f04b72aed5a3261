#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace world {

// Sets a mixer snapshot at once when it starts.
class AudioMixerSnapshotSetter : public engine::Component {
    ENGINE_REFLECT(AudioMixerSnapshotSetter);

public:
    engine::AssetRef<engine::AudioMixerSnapshot> _snapshot;
    void Start() override;
};

}  // namespace world
