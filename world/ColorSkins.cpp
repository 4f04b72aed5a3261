/*
 * Registers the colour-to-sprite table for reflection and searches it by colour.
 */
#include "world/ColorSkins.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(ColorSkin, "Sandbox.Gameplay.ColorSkin") {
    t.Field("_color", &ColorSkin::_color);
    t.Field("_skin", &ColorSkin::_skin);
}

ENGINE_REGISTER(ColorSkins, "Sandbox.Gameplay.ColorSkins") { t.Field("_skins", &ColorSkins::_skins); }

std::shared_ptr<engine::Sprite> ColorSkins::GetSkin(TypeColor color) const {
    // Scans in list order, so a later duplicate of a colour is never reached.
    for (const auto& skin : _skins)
        if (skin.Color() == color) return skin.Skin();
    return nullptr;
}

}  // namespace world
