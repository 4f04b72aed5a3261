#pragma once
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace objects {
class Character;
}

namespace world {

class BaseInteractable;

// A character's side of the low-memory throttle: it knows whether the character is on screen
// and holds its skeleton back in a reduced update mode when told to.
class SkeletonByScreenDisabler : public engine::Component {
    ENGINE_REFLECT(SkeletonByScreenDisabler);

public:
    // Seconds into a body animation after which it is no longer held back.
    static constexpr float kHoldWindow = 0.2f;

    bool IsVisibleOnScreen = false;

    bool IsInShelf() const;
    // True returns the skeleton to full updating. False holds it back, only while its body
    // animation has just begun; the result says whether it was held back.
    bool ToggleAnimationUpdate(bool toggleValue);
    // Idling and not sitting.
    bool CanPauseAnimation() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Skeleton> _animation;
    engine::Ref<objects::Character> _currentCharacter;
    engine::Ref<BaseInteractable> _dragableObject;
    engine::UpdateMode _updateMode = engine::UpdateMode::NoPose;
    engine::Ref<engine::Skeleton> _watched;
    engine::EventToken _visibleToken = 0, _invisibleToken = 0;
};

}  // namespace world
