#include "engine/ui/UiSkeletonGraphic.h"

#include <algorithm>

#include "engine/anim/UiSkeleton.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/UiPaint.h"

namespace engine {

ENGINE_REGISTER(UiSkeletonGraphic, "Engine.UI.SkeletonGraphic") { t.Base<Graphic>(); }

// While the handle is empty, each call searches the object again, so a skeleton added later is
// still found.
Ref<UiSkeleton> UiSkeletonGraphic::Skeleton() const {
    if (!skeleton_) skeleton_ = object().GetComponent<UiSkeleton>();
    return skeleton_;
}

void UiSkeletonGraphic::Paint(const detail::UiPaint& paint) {
    auto skeleton = Skeleton();
    if (!skeleton || !skeleton->Enabled()) return;
    Color s = skeleton->GetColor();
    Color c{s.r * color_.r * tint_.r, s.g * color_.g * tint_.g, s.b * color_.b * tint_.b, s.a * color_.a * tint_.a};
    const Rect& local = paint.rect;
    if (c.a <= 0 || local.width <= 0 || local.height <= 0) return;
    // Painted at screen density, so the label stays sharp however the canvas scales.
    Vector2 px{std::max(1.0f, local.width * paint.pixelScale), std::max(1.0f, local.height * paint.pixelScale)};
    // A 200 by 50 element at pixelScale 1.5 asks for 300 by 75 pixels.
    standIn_.Set(skeleton->StandInLabel(), px, StandIn::ColorOf(skeleton->StandInName()));
    const Texture* picture = standIn_.Picture().get();
    if (!picture) return;
    Rect src{0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
    detail::PaintQuad(paint, picture, src, local, c);
}

}  // namespace engine
