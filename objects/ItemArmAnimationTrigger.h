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

// A toy that plays its own loop, picture and sound, while a hand holds it; in the left hand it
// is mirrored, and the shelf gives it back mirrored too.
class ItemArmAnimationTrigger : public engine::Component, public ICharacterArmListener {
    ENGINE_REFLECT(ItemArmAnimationTrigger);

public:
    void Set(CharacterArm& arm) override;
    void Unset(CharacterArm& arm) override;
    void Play();
    void Stop();

private:
    void SetShelfSize(float side);

    engine::Ref<engine::Skeleton> _skeletonAnimation;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::AssetRef<engine::AudioClip> _soundAction;
    std::string _animationName;
    int _animationTrack = 0;
};

}  // namespace objects
