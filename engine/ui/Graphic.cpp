/*
 * Ties a drawn element to the RectTransform on its object: creation attaches it, destruction
 * detaches it, and enabling it queues a layout pass through UiSystem. PaintGuarded stands between
 * the canvas and the subclass's Paint, and its failure flag lasts until OnEnable clears it.
 */
#include "engine/ui/Graphic.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER(Graphic, "Engine.UI.Graphic") {
    t.Field("color", &Graphic::color_);
    t.Field("raycastTarget", &Graphic::raycastTarget_);
}

Ref<RectTransform> Graphic::GetRectTransform() const { return RectTransform::Of(object()); }

Ref<Canvas> Graphic::GetCanvas() const {
    auto rect = GetRectTransform();
    return rect ? rect->GetCanvas() : Ref<Canvas>();
}

void Graphic::OnCreate() {
    auto rect = RectTransform::Of(object());
    // An element needs a rectangle, so one is added when the object has none.
    if (!rect) rect = object().AddComponent<RectTransform>();
    if (rect) rect->Attach(this);
}

void Graphic::OnEnable() {
    paintFailed_ = false;
    MarkLayoutDirty();
}

void Graphic::OnDestroy() {
    if (auto rect = RectTransform::Of(object())) rect->Detach(this);
}

void Graphic::MarkLayoutDirty() {
    // Without a rectangle there is no layout to rebuild, and the call does nothing.
    if (auto rect = RectTransform::Of(object())) detail::UiSystem::Get().MarkLayout(rect.Get());
}

void Graphic::PaintGuarded(const detail::UiPaint& paint) {
    if (paintFailed_) return;
    try {
        Paint(paint);
    } catch (const std::exception& e) {
        // Without this flag a broken element would throw and log again on each paint.
        paintFailed_ = true;
        Log::Exception(std::string(TypeName()) + ".Paint on " + transform().HierarchyPath() + ": " + e.what());
    } catch (...) {
        paintFailed_ = true;
        Log::Exception(std::string(TypeName()) + ".Paint on " + transform().HierarchyPath() + ": unknown failure");
    }
}

}  // namespace engine
