/*
 * Decides which renderers a mask applies to and where it lies in the world, and is listed with the
 * render system only while enabled.
 */
#include "engine/render/SpriteMask.h"

#include "engine/render/Matrix2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(SpriteMask, "Engine.SpriteMask") {
    t.Property("sprite", &SpriteMask::SpriteAsset, &SpriteMask::SetSpriteAsset);
    t.Property("customRange", &SpriteMask::CustomRange, &SpriteMask::SetCustomRange);
    t.Property("backSortingOrder", &SpriteMask::BackSortingOrder, &SpriteMask::SetBackSortingOrder);
    t.Property("frontSortingOrder", &SpriteMask::FrontSortingOrder, &SpriteMask::SetFrontSortingOrder);
}

void SpriteMask::SetSpriteAsset(AssetRef<Sprite> ref) {
    // The path is kept beside the sprite because the property's getter rebuilds its reference from
    // it.
    spritePath_ = ref.path;
    sprite_ = ref.Get();
}

bool SpriteMask::Covers(int layer, int order) const {
    if (!customRange_) return true;
    // Layers compare first, orders only within one layer. With back (0, 2) and front (0, 5),
    // orders 3 to 5 of layer 0 are covered and 2 is not.
    auto above = [](int l, int o, int refL, int refO) { return l != refL ? l > refL : o > refO; };
    return above(layer, order, backLayer_, backOrder_) && !above(layer, order, frontLayer_, frontOrder_);
}

Bounds SpriteMask::WorldBounds() const {
    Rect r = sprite_ ? sprite_->LocalRect() : Rect{};
    return Matrix2D::LocalToWorld(transform()).ApplyBounds(r, transform().Position().z);
}

void SpriteMask::OnEnable() { detail::RenderSystem::Get().AddMask(this); }
void SpriteMask::OnDisable() { detail::RenderSystem::Get().RemoveMask(this); }

}  // namespace engine
