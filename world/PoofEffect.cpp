/*
 * Plays the sound and one run of the animation, then returns the effect to ItemController.
 * PlayEffect leads to FinishAnimation either through the animation's completion or directly.
 */
#include "world/PoofEffect.h"

#include "engine/scene/Reflection.h"
#include "world/ItemController.h"

namespace world {

ENGINE_REGISTER(PoofEffect, "Sandbox.Gameplay.PoofEffect") {}

void PoofEffect::OnCreate() {
    _skeletonAnimation = GetComponent<engine::Skeleton>();
    _audioSource = GetComponent<engine::AudioSource>();
}

void PoofEffect::PlayEffect() {
    if (_audioSource) _audioSource->Play();
    // Without a skeleton there is no completion to wait for, so the effect is handed back at once.
    if (!_skeletonAnimation) {
        FinishAnimation();
        return;
    }
    auto entry = _skeletonAnimation->SetAnimation(0, kAnimation, false);
    engine::Ref<PoofEffect> self(this);
    entry.OnComplete([self](engine::TrackEntry) {
        if (self) self->FinishAnimation();
    });
}

void PoofEffect::FinishAnimation() {
    // Empties the track before the return, so the finished animation is not left on it.
    if (_skeletonAnimation) _skeletonAnimation->SetEmptyAnimation(0, 0);
    if (auto controller = ItemController::Instance()) controller->ReturnEffect(engine::Ref<PoofEffect>(this));
}

}  // namespace world
