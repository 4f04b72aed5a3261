/*
 * Shares out a per-frame allowance of animation updates among the room's characters. InitList
 * collects their disablers once the level reports it is built, and LateUpdate then applies the
 * allowance every frame. Now and then the list is shuffled, which changes who comes first and so
 * who is favoured.
 */
#include "world/AnimationDisabler.h"

#include "engine/core/Time.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/Reflection.h"
#include "objects/Character.h"
#include "toolkit/extensions/ListExtension.h"
#include "world/Level.h"
#include "world/SkeletonByScreenDisabler.h"

namespace world {

ENGINE_REGISTER(AnimationDisabler, "Sandbox.Gameplay.AnimationDisabler") {
    t.Field("_updateInterval", &AnimationDisabler::_updateInterval);
    t.Field("_animPlayOneTimeInScreenCount", &AnimationDisabler::_animPlayOneTimeInScreenCount);
}

void AnimationDisabler::OnCreate() {
    // Exactly 2048 MB is still throttled. Above it the object goes inactive and never subscribes,
    // so its list stays empty.
    if (engine::DeviceProfile::MemoryMb() > kMaxThrottledMemoryMb) {
        object().SetActive(false);
        return;
    }
    // The room raises it at the end of its build, before any Start of the scene.
    _level = Level::Instance();
    if (_level) _levelToken = _level->OnInitialized().Add([this] { InitList(); }, this);
}

void AnimationDisabler::OnDestroy() {
    if (_level && _levelToken) _level->OnInitialized().Remove(_levelToken);
}

void AnimationDisabler::InitList() {
    auto level = Level::Instance();
    if (!level) return;
    for (const auto& character : level->Characters()) {
        if (!character) continue;
        if (auto disabler = character->GetComponent<SkeletonByScreenDisabler>()) _animations.push_back(disabler);
    }
}

void AnimationDisabler::LateUpdate() {
    if (_timer > _updateInterval) {
        // Subtracting the interval, not zeroing the timer, keeps the overshoot: 3.6 against 3.5
        // leaves 0.1 for the next round.
        _timer -= _updateInterval;
        UpdateVisibleItems();
    }
    _timer += engine::Time::DeltaTime();
    _count = 0;
    UpdateAnimations(_animations, _animPlayOneTimeInScreenCount);
    // This pass runs second so that it overrides the capped one, whose allowance characters in the
    // shelf may have used up. Its list is empty until the first refresh, and then it changes
    // nothing.
    if (static_cast<int>(_inLocationItems.size()) <= kFewCharacters) UpdateAnimations(_inLocationItems);
}

void AnimationDisabler::UpdateVisibleItems() {
    toolkit::ListExtension::Shuffle(_animations);
    _inLocationItems.clear();
    for (const auto& item : _animations)
        if (item && !item->IsInShelf()) _inLocationItems.push_back(item);
}

void AnimationDisabler::UpdateAnimations(const std::vector<engine::Ref<SkeletonByScreenDisabler>>& items, int maxCount) {
    for (const auto& item : items) {
        if (!item) continue;
        // Characters off screen use none of the allowance. With a maximum of 4 and six visible,
        // the first four are switched on and the other two go to TryUpdateAnimation.
        if (!item->IsVisibleOnScreen) {
            item->ToggleAnimationUpdate(false);
        } else if (_count < maxCount) {
            ++_count;
            item->ToggleAnimationUpdate(true);
        } else if (!TryUpdateAnimation(*item)) {
            ++_count;
        }
    }
}

void AnimationDisabler::UpdateAnimations(const std::vector<engine::Ref<SkeletonByScreenDisabler>>& items) {
    for (const auto& item : items)
        if (item) item->ToggleAnimationUpdate(item->IsVisibleOnScreen);
}

bool AnimationDisabler::TryUpdateAnimation(SkeletonByScreenDisabler& disabler) {
    // A character that cannot be paused yet keeps updating, even beyond the allowance.
    return disabler.ToggleAnimationUpdate(!disabler.CanPauseAnimation());
}

}  // namespace world
