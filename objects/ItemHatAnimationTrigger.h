#pragma once
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "objects/ICharacterArmListener.h"

namespace objects {

// A hat that plays its own loop, picture and sound, while it is worn.
class ItemHatAnimationTrigger : public engine::Component, public ICharacterHatListener {
    ENGINE_REFLECT(ItemHatAnimationTrigger);

public:
    void Set(CharacterHat& hat) override;
    void Unset(CharacterHat& hat) override;
    void Play();
    // The sound playing is let finish its round.
    void Stop();

private:
    engine::Ref<engine::Skeleton> _skeletonAnimation;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::AssetRef<engine::AudioClip> _actionSound;
    std::string _animationName;
    int _animationTrack = 0;
};

}  // namespace objects
