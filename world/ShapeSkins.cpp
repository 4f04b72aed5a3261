/*
 * Looks up a shape's picture by a linear search through the configured list. With duplicate shapes
 * the earlier entry wins, and its result is returned without consulting the later ones.
 */
#include "world/ShapeSkins.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(ShapeSkin, "Sandbox.Gameplay.ShapeSkin") {
    t.Field("_type", &ShapeSkin::_type);
    t.Field("_skin", &ShapeSkin::_skin);
}

ENGINE_REGISTER(ShapeSkins, "Sandbox.Gameplay.ShapeSkins") { t.Field("_skins", &ShapeSkins::_skins); }

std::shared_ptr<engine::Sprite> ShapeSkins::GetSkin(TypeShape shape) const {
    for (const auto& skin : _skins)
        if (skin.Type() == shape) return skin.Skin();
    return nullptr;
}

}  // namespace world
