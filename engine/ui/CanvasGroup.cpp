/*
 * Exposes the group's settings to reflection and attaches the group to its object's RectTransform,
 * which creation adds when missing; destruction only detaches and never adds one.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(CanvasGroup, "Engine.UI.CanvasGroup") {
    t.Field("alpha", &CanvasGroup::alpha_);
    t.Field("interactable", &CanvasGroup::interactable_);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParents_);
}

void CanvasGroup::OnCreate() {
    auto rect = RectTransform::Of(object());
    if (!rect) rect = object().AddComponent<RectTransform>();
    if (rect) rect->Attach(this);
}

void CanvasGroup::OnDestroy() {
    if (auto rect = RectTransform::Of(object())) rect->Detach(this);
}

}  // namespace engine
