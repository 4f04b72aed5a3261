/*
 * Gives a sprite renderer a sprite by name and measures it in the world, with a null renderer
 * meaning nothing to do or a zero size.
 */
#include "toolkit/extensions/SpriteRendererExtension.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

namespace toolkit::SpriteRendererExtension {

void LoadAsyncCatalogAssets(engine::Ref<engine::SpriteRenderer> spriteRenderer, const std::string& name) {
    // The renderer is tested first, so without one no sprite is loaded.
    if (spriteRenderer) spriteRenderer->SetSprite(engine::Sprites::Load(name));
}

engine::Vector2 GetSize(engine::Ref<engine::SpriteRenderer> spriteRenderer) {
    if (!spriteRenderer) return {};
    engine::Vector3 size = spriteRenderer->WorldBounds().Size();
    return {size.x, size.y};
}

float GetWidth(engine::Ref<engine::SpriteRenderer> spriteRenderer) { return GetSize(spriteRenderer).x; }
float GetHeight(engine::Ref<engine::SpriteRenderer> spriteRenderer) { return GetSize(spriteRenderer).y; }

}  // namespace toolkit::SpriteRendererExtension
