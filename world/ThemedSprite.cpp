/*
 * Swaps the picture of a sprite renderer at creation, in the themed mode only.
 */
#include "world/ThemedSprite.h"

#include "engine/scene/Reflection.h"
#include "world/ThemedLoading.h"

namespace world {

ENGINE_REGISTER(ThemedSprite, "Sandbox.Gameplay.Themes.ThemedSprite") {
    t.Field("_spriteRenderer", &ThemedSprite::_spriteRenderer);
    t.Field("_themedSprite", &ThemedSprite::_themedSprite);
}

void ThemedSprite::OnCreate() {
    if (!themed::IsOn()) return;
    // A renderer set in the scene data wins over the one on this object.
    if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (_spriteRenderer) _spriteRenderer->SetSprite(_themedSprite.Get());
}

}  // namespace world
