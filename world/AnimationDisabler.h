#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace world {

class Level;
class SkeletonByScreenDisabler;

// On devices with little memory, only a few of the room's visible characters animate at full
// rate in a frame; the others are held back at the start of an idle, and characters off screen
// at the start of any body animation. The favoured few change every few seconds.
class AnimationDisabler : public engine::Component {
    ENGINE_REFLECT(AnimationDisabler);

public:
    // Devices above this memory (MB) animate every character.
    static constexpr int kMaxThrottledMemoryMb = 2048;
    // With this many characters out of the shelf or fewer, every visible one animates.
    static constexpr int kFewCharacters = 3;

    // The room's characters, once it is built.
    void InitList();
    void UpdateVisibleItems();
    void UpdateAnimations(const std::vector<engine::Ref<SkeletonByScreenDisabler>>& items, int maxCount);
    void UpdateAnimations(const std::vector<engine::Ref<SkeletonByScreenDisabler>>& items);
    bool TryUpdateAnimation(SkeletonByScreenDisabler& disabler);

    const std::vector<engine::Ref<SkeletonByScreenDisabler>>& Animations() const { return _animations; }

    void OnCreate() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    float _updateInterval = 3.5f;
    int _animPlayOneTimeInScreenCount = 4;
    std::vector<engine::Ref<SkeletonByScreenDisabler>> _animations;
    std::vector<engine::Ref<SkeletonByScreenDisabler>> _inLocationItems;
    float _timer = 0;
    int _count = 0;
    engine::Ref<Level> _level;
    engine::EventToken _levelToken = 0;
};

}  // namespace world
