#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Assets.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace frame {

// The shared interface clips: button clicks and the parental gate's keys, answers and clear.
class CommonAudioClips : public engine::DataAsset {
    ENGINE_REFLECT(CommonAudioClips);

public:
    // Where the authored asset lives, for Assets::Load<CommonAudioClips>.
    static constexpr const char* kAssetPath = "CommonAudioClips";

    engine::AssetRef<engine::AudioClip> clickClip;
    engine::AssetRef<engine::AudioClip> parentalGateNumberClickClip;
    engine::AssetRef<engine::AudioClip> parentalGateRightClip;
    engine::AssetRef<engine::AudioClip> parentalGateWrongClip;
    engine::AssetRef<engine::AudioClip> getClip;
};

}  // namespace frame
