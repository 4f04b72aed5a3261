/*
 * Couples a looping animation and sound to the wearing of a hat: Set leads to Play and Unset to
 * Stop, and either output may be absent.
 */
#include "objects/ItemHatAnimationTrigger.h"

#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(ItemHatAnimationTrigger, "Sandbox.Gameplay.Items.ItemHatAnimationTrigger") {
    t.Field("_skeletonAnimation", &ItemHatAnimationTrigger::_skeletonAnimation);
    t.Field("_audioSource", &ItemHatAnimationTrigger::_audioSource);
    t.Field("_actionSound", &ItemHatAnimationTrigger::_actionSound);
    t.Field("_animationName", &ItemHatAnimationTrigger::_animationName);
    t.Field("_animationTrack", &ItemHatAnimationTrigger::_animationTrack);
}

void ItemHatAnimationTrigger::Set(CharacterHat&) { Play(); }

void ItemHatAnimationTrigger::Unset(CharacterHat&) { Stop(); }

void ItemHatAnimationTrigger::Play() {
    if (_skeletonAnimation) _skeletonAnimation->SetAnimation(_animationTrack, _animationName, true);
    if (_audioSource) {
        _audioSource->SetClip(_actionSound.Get());
        // Set on every Play, because Stop clears it and a second wearing would otherwise sound
        // only once.
        _audioSource->SetLoop(true);
        _audioSource->Play();
    }
}

void ItemHatAnimationTrigger::Stop() {
    // Empties the same track Play used, so other tracks are left alone.
    if (_skeletonAnimation) _skeletonAnimation->SetEmptyAnimation(_animationTrack, 0);
    if (_audioSource) _audioSource->SetLoop(false);
}

}  // namespace objects
