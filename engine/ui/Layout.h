#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

// Layout rebuilds and the sizes layouts read.
//
// A change that affects a layout marks it; the canvas pass then rebuilds the whole layout root
// (the topmost rectangle above it whose parents are layout groups) in four passes: horizontal
// inputs children first, horizontal placement parents first, then the same vertically.
// Layout groups mark themselves when their settings, their own size, or their children (order,
// activation, size, layout elements) change, and when they are enabled.
class Layout {
public:
    static void MarkForRebuild(const Ref<RectTransform>& rect);
    // Rebuilds the layout at rect (and below it) at once.
    static void ForceRebuild(const Ref<RectTransform>& rect);

    static float MinSize(const RectTransform& rect, Axis axis);
    // At least the minimum.
    static float PreferredSize(const RectTransform& rect, Axis axis);
    static float FlexibleSize(const RectTransform& rect, Axis axis);
    static bool Ignores(const RectTransform& rect);
};

}  // namespace engine
