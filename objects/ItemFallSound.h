#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace objects {

// The bounce clips of a falling object, in bounce order; later bounces keep to the last clip.
class ItemFallSound : public engine::Component {
    ENGINE_REFLECT(ItemFallSound);

public:
    std::vector<engine::AssetRef<engine::AudioClip>> _sounds;
    engine::Ref<engine::AudioSource> _audioSource;

    void Initialize();
    // Contact number id, counted from 0 since the flight began.
    void Play(int id);
};

}  // namespace objects
