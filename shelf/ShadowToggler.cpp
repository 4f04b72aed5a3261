/*
 * Grows and shrinks a shadow and picks its sprite by the kind of object. Showing and hiding share
 * one tween, and each stops the other's before starting, so the last call wins. Init stores the
 * current scale as the one to grow back to, so it has to come before anything shrinks the shadow.
 */
#include "shelf/ShadowToggler.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"

namespace shelf {

ENGINE_REGISTER(SpriteByShelfType, "Gameplay.UI.BottomShelf.SpriteByShelfType") {
    t.Field("_type", &SpriteByShelfType::_type);
    t.Field("_sprite", &SpriteByShelfType::_sprite);
}

ENGINE_REGISTER(ShadowToggler, "Gameplay.UI.BottomShelf.ShadowToggler") {
    t.Field("_sprites", &ShadowToggler::_sprites);
    t.Field("_renderer", &ShadowToggler::_renderer);
    t.Field("_scaleTime", &ShadowToggler::_scaleTime);
}

void ShadowToggler::OnCreate() {
    if (!_renderer) _renderer = GetComponent<engine::SpriteRenderer>();
    _showScale = transform().LocalScale();
}

void ShadowToggler::OnDestroy() { _scaleTween.Kill(); }

void ShadowToggler::Init(ShelfItemType type) {
    _showScale = transform().LocalScale();
    if (!_renderer) _renderer = GetComponent<engine::SpriteRenderer>();
    for (const auto& entry : _sprites) {
        if (entry.Type() != type) continue;
        if (auto sprite = entry.Sprite(); sprite && _renderer) _renderer->SetSprite(sprite);
        // The first entry of the type decides, even if it has no sprite; the renderer then keeps
        // its own.
        break;
    }
}

void ShadowToggler::ShowShadow() {
    _scaleTween.Kill();
    // A scale stored while the shadow was shrunk would make it grow to nothing, so full size is
    // used instead.
    if (_showScale == engine::Vector3{0, 0, 0}) _showScale = {1, 1, 1};
    _scaleTween = engine::Tweens::Scale(transform(), _showScale, _scaleTime);
}

void ShadowToggler::HideShadow() {
    _scaleTween.Kill();
    _scaleTween = engine::Tweens::Scale(transform(), engine::Vector3{0, 0, 0}, _scaleTime);
}

}  // namespace shelf
