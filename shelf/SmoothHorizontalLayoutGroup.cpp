/*
 * Lays children out from left to right and tweens each to its place, keeping one record per child
 * with its tween and last target. A layout pass refreshes the child list, drops records of
 * vanished children and restarts only the tweens whose target changed. Removing a child runs the
 * same pass, which closes the gap.
 */
#include "shelf/SmoothHorizontalLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace shelf {

ENGINE_REGISTER(SmoothHorizontalLayoutGroup, "Gameplay.UI.SmoothHorizontalLayoutGroup") {
    t.Base<engine::HorizontalLayoutGroup>();
    t.Field("animationDuration", &SmoothHorizontalLayoutGroup::animationDuration);
    t.Field("animationEase", &SmoothHorizontalLayoutGroup::animationEase);
}

void SmoothHorizontalLayoutGroup::OnDestroy() {
    for (auto& glide : _glides) glide.tween.Kill();
    _glides.clear();
    HorizontalLayoutGroup::OnDestroy();
}

void SmoothHorizontalLayoutGroup::SetLayoutHorizontal() { AnimateLayout(); }

void SmoothHorizontalLayoutGroup::AnimateLayout() {
    childTransforms.clear();
    for (engine::RectTransform* child : LaidOutChildren())
        if (child) childTransforms.emplace_back(child);
    std::erase_if(_glides, [](const Glide& g) { return !g.child; });
    float pos = GetPadding().left;
    for (auto& child : childTransforms) {
        // With padding 10, spacing 5, centred pivots and widths 100 and 50, the targets are 10 +
        // 50 = 60 and 115 + 25 = 140.
        float width = child->Width();
        float target = pos + width * child->Pivot().x;
        pos += width + Spacing();
        auto glide = std::find_if(_glides.begin(), _glides.end(), [&](const Glide& g) { return g.child == child; });
        // NAN equals no number, so a new child cannot pass for settled below.
        if (glide == _glides.end()) glide = _glides.insert(_glides.end(), Glide{child, {}, NAN});
        // Restarting a tween with an unchanged target would stretch the glide with each pass.
        if (glide->target == target) continue;
        glide->target = target;
        glide->tween.Kill();
        glide->tween = engine::UiTweens::AnchorPosX(child, target, animationDuration).SetEase(animationEase);
    }
}

void SmoothHorizontalLayoutGroup::RemoveChild(engine::Ref<engine::RectTransform> child) {
    auto listed = std::find(childTransforms.begin(), childTransforms.end(), child);
    if (listed == childTransforms.end()) return;
    childTransforms.erase(listed);
    for (auto& glide : _glides)
        if (glide.child == child) glide.tween.Kill();
    std::erase_if(_glides, [&](const Glide& g) { return g.child == child; });
    AnimateLayout();
}

}  // namespace shelf
