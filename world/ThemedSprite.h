#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"

namespace world {

// Shows the themed picture in the themed mode.
class ThemedSprite : public engine::Component {
    ENGINE_REFLECT(ThemedSprite);

public:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::AssetRef<engine::Sprite> _themedSprite;

    void OnCreate() override;
};

}  // namespace world
