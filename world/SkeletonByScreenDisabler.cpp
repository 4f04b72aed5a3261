/*
 * Tracks a skeleton's screen visibility through its events and switches its updating on request.
 * The pausing decision lies with the caller, which can combine IsVisibleOnScreen, IsInShelf and
 * CanPauseAnimation before calling ToggleAnimationUpdate.
 */
#include "world/SkeletonByScreenDisabler.h"

#include "engine/scene/Reflection.h"
#include "objects/Character.h"
#include "objects/CharacterAnim.h"
#include "world/BaseInteractable.h"

namespace world {

ENGINE_REGISTER(SkeletonByScreenDisabler, "Sandbox.Gameplay.SkeletonByScreenDisabler") {
    t.Field("_animation", &SkeletonByScreenDisabler::_animation);
    t.Field("_currentCharacter", &SkeletonByScreenDisabler::_currentCharacter);
    t.Field("_dragableObject", &SkeletonByScreenDisabler::_dragableObject);
    t.Field("_updateMode", &SkeletonByScreenDisabler::_updateMode);
}

void SkeletonByScreenDisabler::OnCreate() {
    // Remembers the skeleton that was subscribed to, so OnDestroy removes the tokens from that one
    // even if _animation changes.
    _watched = _animation;
    if (!_animation) return;
    // The events report changes only, so the starting state has to be read directly.
    IsVisibleOnScreen = _animation->engine::Renderer::IsVisible();
    _visibleToken = _animation->BecameVisible().Add([this] { IsVisibleOnScreen = true; }, this);
    _invisibleToken = _animation->BecameInvisible().Add([this] { IsVisibleOnScreen = false; }, this);
}

void SkeletonByScreenDisabler::OnDestroy() {
    if (!_watched) return;
    _watched->BecameVisible().Remove(_visibleToken);
    _watched->BecameInvisible().Remove(_invisibleToken);
}

bool SkeletonByScreenDisabler::IsInShelf() const { return _dragableObject && _dragableObject->IsInShelf(); }

bool SkeletonByScreenDisabler::ToggleAnimationUpdate(bool toggleValue) {
    if (!_animation) return false;
    _animation->SetInvisibleMode(_updateMode);
    if (toggleValue) {
        _animation->SetVisible(true);
        return false;
    }
    engine::TrackEntry body = _animation->Current(objects::CharacterAnim::kBodyTrack);
    // At 0.15 s into the body animation the skeleton is held back; at 0.3 s, or with no body
    // animation, its visibility setting is left alone.
    if (!body || body.TrackTime() > kHoldWindow) return false;
    _animation->SetVisible(false);
    return true;
}

bool SkeletonByScreenDisabler::CanPauseAnimation() const {
    // A named animation on the sit track rules out pausing, even if the character counts as idle.
    if (_animation && !_animation->Current(objects::CharacterAnim::kSitTrack).AnimationName().empty()) return false;
    return _currentCharacter && _currentCharacter->IsIdlePlaying();
}

}  // namespace world
