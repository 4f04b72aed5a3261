#include "engine/anim/Skeleton.h"

#include "engine/anim/SkeletonFields.h"
#include "engine/core/Object.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(Skeleton, "Engine.Skeleton") {
    t.Base<Renderer>();
    SkeletonBase::DescribeFields(t);
}

void Skeleton::OnCreate() { StartFromAuthored(); }
void Skeleton::OnDestroy() { EndEntries(); }

void Skeleton::OnRendererEnable() {
    SetVisible(false);  // as the draw list sees it until the next end of frame
    StartTicking();
}

void Skeleton::OnRendererDisable() { StopTicking(); }
void Skeleton::OnBecameVisible() { SetVisible(true); }
void Skeleton::OnBecameInvisible() { SetVisible(false); }

void Skeleton::Draw(Painter& painter) {
    Bounds bounds = SkeletonBase::WorldBounds();
    Color tint = GetColor();
    if (bounds.extents.x <= 0 || bounds.extents.y <= 0 || tint.a <= 0) return;
    Vector3 lo = bounds.Min();
    Vector2 size{bounds.extents.x * 2, bounds.extents.y * 2};
    // Painted at the sprites' resolution, so a stand-in looks the same whatever camera shows it.
    standIn_.Set(StandInLabel(), size * Sprite::kPixelsPerUnit, StandIn::ColorOf(StandInName()));
    standIn_.Draw(painter, Painter::QuadOf({lo.x, lo.y, size.x, size.y}), tint);
}

}  // namespace engine
