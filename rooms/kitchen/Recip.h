#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"

namespace kitchen {

struct IngredientRecip {
    ENGINE_REFLECT(IngredientRecip);
    std::string Name;
    engine::AssetRef<engine::Sprite> sprite;
};

// One soup recipe: two ingredients and the meal they make.
struct Recip {
    ENGINE_REFLECT(Recip);
    engine::AssetRef<engine::Sprite> spriteFinish;
    IngredientRecip leftIngredient;
    IngredientRecip rightIngredient;
    engine::TemplateRef templateFinish;
};

// One indicator of the board: its holder drops in and out, its tick pulses when done.
struct Indicator {
    ENGINE_REFLECT(Indicator);
    engine::Transform transform;
    engine::Transform indicatorTransform;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    bool isComplite = false;
};

}  // namespace kitchen
