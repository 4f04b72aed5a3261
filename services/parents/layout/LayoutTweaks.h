#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class LayoutGroup;
class RectTransform;
}  // namespace engine

// Small edits the parents' page layouts make to the layout groups they arrange.
namespace services::layout {

void SetAlignment(const engine::Ref<engine::LayoutGroup>& group, engine::TextAnchor anchor);
void SetTop(const engine::Ref<engine::LayoutGroup>& group, float top);
void SetBottom(const engine::Ref<engine::LayoutGroup>& group, float bottom);
void SetPadding(const engine::Ref<engine::LayoutGroup>& group, engine::Padding padding);
// The left plus right padding of the layout group on the transform, 0 without one.
float HorizontalPaddingOf(engine::Transform at);
// The element's rectangle, none when it has none.
engine::Ref<engine::RectTransform> RectOf(engine::Transform at);

}  // namespace services::layout
