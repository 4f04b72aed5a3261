#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Assets.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// The kit's sound set: the click every kit button plays.
class UIKitSounds : public engine::DataAsset {
    ENGINE_REFLECT(UIKitSounds);

public:
    engine::AssetRef<engine::AudioClip> SoundClick() const { return _soundClick; }
    void SetSoundClick(engine::AssetRef<engine::AudioClip> clip) { _soundClick = std::move(clip); }

private:
    engine::AssetRef<engine::AudioClip> _soundClick;
};

}  // namespace toolkit
