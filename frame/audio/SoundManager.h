#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace frame {

// Applies the parents' stored music and sound settings to the sound library's global volumes
// and to the mixer when its scene starts.
class SoundManager : public engine::Component {
    ENGINE_REFLECT(SoundManager);

public:
    static constexpr const char* s_musicExposedParameter = "MusicVolume";
    static constexpr const char* s_soundExposedParameter = "SoundVolume";

    engine::AssetRef<engine::AudioMixer> _mixer;

    void Start() override;
    // The mixer only follows the two stored values the settings page writes: 0 is off
    // (-80 dB), 1 is full (0 dB); anything else leaves the parameter as it is.
    void Switch();
};

}  // namespace frame
