/*
 * Declares a tappable prop that animates a list of transforms through a single sequence.
 */
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Tween.h"
#include "rooms/kitchen/TapProp.h"

namespace kitchen {

// Hanging utensils that swing one after another when tapped.
class KitchenGadgets : public TapProp {
    ENGINE_REFLECT(KitchenGadgets);

public:
    engine::Sequence _seq;
    engine::Ref<engine::AudioSource> _audioSource;
    bool _isPlaying = false;
    engine::AssetRef<engine::AudioClip> _soundClick;
    std::vector<engine::Transform> _gadgets;
    // Length of one swing and also the delay between neighbours, so changing it stretches or
    // shortens the whole wave.
    float _duration = 0.3f;

    void OnTap() override;
    void Start() override;
};

}  // namespace kitchen
