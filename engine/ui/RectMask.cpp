/*
 * Hooks a mask into its object's RectTransform on creation, adding a RectTransform if there is
 * none, and unhooks it on destruction.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(RectMask, "Engine.UI.RectMask") {}

void RectMask::OnCreate() {
    auto rect = RectTransform::Of(object());
    if (!rect) rect = object().AddComponent<RectTransform>();
    if (rect) rect->Attach(this);
}

void RectMask::OnDestroy() {
    if (auto rect = RectTransform::Of(object())) rect->Detach(this);
}

}  // namespace engine
