#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Assets.h"

namespace world {

// Gives its audio source the themed clip in the themed mode.
class ThemedSoundSwitcher : public engine::Component {
    ENGINE_REFLECT(ThemedSoundSwitcher);

public:
    engine::Ref<engine::AudioSource> _soundSource;
    engine::AssetRef<engine::AudioClip> _themedSound;
    bool _playOnAwake = false;

    void OnCreate() override;
};

}  // namespace world
