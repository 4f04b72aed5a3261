#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

// Shortcuts on sprite renderers.
namespace toolkit::SpriteRendererExtension {

// The sprite of that name from the assets (or their resources folder), given to the renderer at once.
void LoadAsyncCatalogAssets(engine::Ref<engine::SpriteRenderer> spriteRenderer, const std::string& name);
// x and y of the renderer's world bounds; zero without a renderer.
engine::Vector2 GetSize(engine::Ref<engine::SpriteRenderer> spriteRenderer);
float GetWidth(engine::Ref<engine::SpriteRenderer> spriteRenderer);
float GetHeight(engine::Ref<engine::SpriteRenderer> spriteRenderer);

}  // namespace toolkit::SpriteRendererExtension
