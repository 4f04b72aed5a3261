#pragma once
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "world/TypeShape.h"

namespace world {

// A value and its picture.
template <typename T>
struct Pair {
    T Type() const { return _type; }
    std::shared_ptr<engine::Sprite> Skin() const { return _skin.Get(); }

    T _type{};
    engine::AssetRef<engine::Sprite> _skin;
};

struct ShapeSkin : Pair<TypeShape> {
    ENGINE_REFLECT(ShapeSkin);
};

// The pictures of the game's shapes, for props that reshape their parts.
class ShapeSkins : public engine::DataAsset {
    ENGINE_REFLECT(ShapeSkins);

public:
    // The first entry of that shape; none when no entry matches.
    std::shared_ptr<engine::Sprite> GetSkin(TypeShape shape) const;

    std::vector<ShapeSkin> _skins;
};

}  // namespace world
