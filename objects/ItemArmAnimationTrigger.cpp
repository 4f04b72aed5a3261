/*
 * Starts a looping skeleton animation and sound when an arm takes the object, and stops both when
 * the arm lets go. Set also mirrors the object for the left arm and gives the same side to the
 * shelf component; Stop undoes both. Skeleton, audio source and shelf component are each optional.
 */
#include "objects/ItemArmAnimationTrigger.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/CharacterArm.h"
#include "shelf/ObjectInShelf.h"

namespace objects {

ENGINE_REGISTER(ItemArmAnimationTrigger, "Sandbox.Gameplay.Items.ItemArmAnimationTrigger") {
    t.Field("_skeletonAnimation", &ItemArmAnimationTrigger::_skeletonAnimation);
    t.Field("_audioSource", &ItemArmAnimationTrigger::_audioSource);
    t.Field("_soundAction", &ItemArmAnimationTrigger::_soundAction);
    t.Field("_animationName", &ItemArmAnimationTrigger::_animationName);
    t.Field("_animationTrack", &ItemArmAnimationTrigger::_animationTrack);
}

void ItemArmAnimationTrigger::SetShelfSize(float side) {
    if (auto inShelf = GetComponent<shelf::ObjectInShelf>()) inShelf->DefaultItemSize = {side, 1};
}

void ItemArmAnimationTrigger::Set(CharacterArm& arm) {
    float side = arm.GetTypeArm() == TypeArm::Left ? -1.0f : 1.0f;
    SetShelfSize(side);
    // Tweens on the object are finished before the scale is written, so one still scaling it
    // cannot overwrite the mirroring.
    engine::Tweens::Complete(object());
    transform().SetLocalScale({side, 1, 1});
    Play();
}

void ItemArmAnimationTrigger::Play() {
    if (_skeletonAnimation) _skeletonAnimation->SetAnimation(_animationTrack, _animationName, true);
    if (_audioSource) {
        _audioSource->SetClip(_soundAction.Get());
        _audioSource->SetLoop(true);
        _audioSource->Play();
    }
}

void ItemArmAnimationTrigger::Unset(CharacterArm&) { Stop(); }

void ItemArmAnimationTrigger::Stop() {
    if (_skeletonAnimation) _skeletonAnimation->SetEmptyAnimation(_animationTrack, 0);
    // A left arm had set both the shelf size and the scale to -1 in x.
    SetShelfSize(1);
    transform().SetLocalScale({1, 1, 1});
    if (_audioSource) {
        _audioSource->Stop();
        _audioSource->SetLoop(false);
    }
}

}  // namespace objects
