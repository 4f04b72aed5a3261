#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace toolkit {

// Interface show, hide and shuffle animations. Each first completes the item's running tweens,
// so a show that follows a hide starts from the hide's end rather than being undone by it.
class WKTweener {
public:
    static constexpr float kSeconds = 0.3f;

    // From scale 0 to 1.
    static void ShowWithScale(engine::Transform item);
    // To scale 0, then back to scale 1 and inactive.
    static void HideWithScale(engine::Transform item);
    // In from the left by its own width.
    static void ShowWithSlide(engine::Transform item);
    // Out to the left by its own width, then inactive there.
    static void HideWithSlide(engine::Transform item);
    // count passes, one every duration: each shuffles the list in place and swaps the items of
    // each pair of places ((0, 1), (2, 3), ...) by tweens; an odd last item stays still. The
    // list is shared so that the caller sees the order the passes left.
    static void ShuffleAnimation(std::shared_ptr<std::vector<engine::Transform>> items, int count, float duration,
                                 engine::Ease ease = engine::Ease::InOutSine);
};

}  // namespace toolkit
