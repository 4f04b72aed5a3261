/*
 * Shared helpers through which the page adjusters edit layout groups and read measurements. They
 * accept unset references and transforms: the setters then do nothing and the readers return 0 or
 * an empty reference, which spares the callers their own checks.
 */
#include "services/parents/layout/LayoutTweaks.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace services::layout {

void SetAlignment(const engine::Ref<engine::LayoutGroup>& group, engine::TextAnchor anchor) {
    if (group) group->SetChildAlignment(anchor);
}

void SetTop(const engine::Ref<engine::LayoutGroup>& group, float top) {
    if (!group) return;
    // The padding is read, changed on one side and written back whole, so the other three sides
    // keep their values.
    engine::Padding padding = group->GetPadding();
    padding.top = top;
    group->SetPadding(padding);
}

void SetBottom(const engine::Ref<engine::LayoutGroup>& group, float bottom) {
    if (!group) return;
    engine::Padding padding = group->GetPadding();
    padding.bottom = bottom;
    group->SetPadding(padding);
}

// Replaces all four sides at once, unlike SetTop and SetBottom.
void SetPadding(const engine::Ref<engine::LayoutGroup>& group, engine::Padding padding) {
    if (group) group->SetPadding(padding);
}

float HorizontalPaddingOf(engine::Transform at) {
    if (!at) return 0;
    auto group = at.object().GetComponent<engine::LayoutGroup>();
    return group ? group->GetPadding().Horizontal() : 0;
}

engine::Ref<engine::RectTransform> RectOf(engine::Transform at) {
    return at ? at.object().GetComponent<engine::RectTransform>() : engine::Ref<engine::RectTransform>();
}

}  // namespace services::layout
