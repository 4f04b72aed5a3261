#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Sprite;

// An invisible rectangle, the size of its sprite, that hides (or keeps only) the parts of the
// renderers set to interact with masks. With a custom range it acts only on renderers whose
// (layer, order) lies above the back and at or below the front.
class SpriteMask : public Component {
    ENGINE_REFLECT(SpriteMask);

public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    bool CustomRange() const { return customRange_; }
    void SetCustomRange(bool on) { customRange_ = on; }
    int BackSortingOrder() const { return backOrder_; }
    void SetBackSortingOrder(int order) { backOrder_ = order; }
    int FrontSortingOrder() const { return frontOrder_; }
    void SetFrontSortingOrder(int order) { frontOrder_ = order; }
    int BackSortingLayerId() const { return backLayer_; }
    void SetBackSortingLayerId(int id) { backLayer_ = id; }
    int FrontSortingLayerId() const { return frontLayer_; }
    void SetFrontSortingLayerId(int id) { frontLayer_ = id; }

    bool Covers(int layer, int order) const;
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    AssetRef<Sprite> SpriteAsset() const { return AssetRef<Sprite>(spritePath_); }
    void SetSpriteAsset(AssetRef<Sprite> ref);

    std::shared_ptr<Sprite> sprite_;
    std::string spritePath_;
    bool customRange_ = false;
    int backOrder_ = 0, frontOrder_ = 0;
    int backLayer_ = 0, frontLayer_ = 0;
};

}  // namespace engine
