#pragma once
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "world/TypeColor.h"

namespace world {

// One colour's picture.
struct ColorSkin {
    ENGINE_REFLECT(ColorSkin);

public:
    TypeColor Color() const { return _color; }
    std::shared_ptr<engine::Sprite> Skin() const { return _skin.Get(); }

    TypeColor _color = TypeColor::None;
    engine::AssetRef<engine::Sprite> _skin;
};

// The pictures of the game's colours, for props that recolour their parts.
class ColorSkins : public engine::DataAsset {
    ENGINE_REFLECT(ColorSkins);

public:
    // The first entry of that colour; none when no entry matches.
    std::shared_ptr<engine::Sprite> GetSkin(TypeColor color) const;

    std::vector<ColorSkin> _skins;
};

}  // namespace world
