#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace world {

// Switches between the street and the room snapshot as the room scrolls past x 21.
class SoundSwitcher : public engine::Component {
    ENGINE_REFLECT(SoundSwitcher);

public:
    static constexpr float kStreetX = 21.0f;

    engine::Transform _level;
    engine::AssetRef<engine::AudioMixerSnapshot> _street;
    engine::AssetRef<engine::AudioMixerSnapshot> _room;
    bool IsStreet() const { return _isStreet; }

    void Update() override;

private:
    bool _isStreet = false;
};

}  // namespace world
