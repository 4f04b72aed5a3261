#pragma once
#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace frame {

// One kind of falling leaf: its picture and the range of its uniform scale.
struct LeafType {
    ENGINE_REFLECT(LeafType);
    engine::AssetRef<engine::Sprite> sprite;
    float minSize = 1;
    float maxSize = 1;
};

}  // namespace frame
