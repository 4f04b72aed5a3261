/*
 * Declares the shadow component and the table entry that pairs a kind of object with a sprite. The
 * component remembers the scale to return to and owns the single tween that moves between that
 * scale and zero.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Tween.h"
#include "shelf/ShelfItemType.h"

namespace shelf {

struct SpriteByShelfType {
    ENGINE_REFLECT(SpriteByShelfType);
    ShelfItemType _type = ShelfItemType::Character;
    engine::AssetRef<engine::Sprite> _sprite;
    ShelfItemType Type() const { return _type; }
    std::shared_ptr<engine::Sprite> Sprite() const { return _sprite.Get(); }
};

// The shadow drawn under an object while it lies in the tray.
class ShadowToggler : public engine::Component {
    ENGINE_REFLECT(ShadowToggler);

public:
    std::vector<SpriteByShelfType> _sprites;
    // When left empty, it is taken from the same object.
    engine::Ref<engine::SpriteRenderer> _renderer;
    // Used for growing and for shrinking alike.
    float _scaleTime = 0.3f;

    engine::Ref<engine::SpriteRenderer> Renderer() const { return _renderer; }
    void Init(ShelfItemType type);
    void ShowShadow();
    void HideShadow();

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Tween _scaleTween;
    // The scale ShowShadow aims for, stored from the transform by OnCreate and again by Init.
    engine::Vector3 _showScale{1, 1, 1};
};

}  // namespace shelf
