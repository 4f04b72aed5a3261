#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/StandIn.h"
#include "engine/scene/Assets.h"

namespace engine {

class Material;
class Sprite;

enum class SpriteDrawMode { Simple, Sliced };

// Draws a sprite at its object: tinted, flipped about the pivot, whole or nine-sliced to a set
// size. A sprite without a picture draws as a stand-in labelled with its name; no sprite draws
// nothing.
class SpriteRenderer : public Renderer {
    ENGINE_REFLECT(SpriteRenderer);

public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }

    SpriteDrawMode DrawMode() const { return mode_; }
    void SetDrawMode(SpriteDrawMode mode) { mode_ = mode; }
    // World units. Sliced: the drawn size (the sprite's own until set); simple: the sprite's.
    Vector2 Size() const;
    void SetSize(Vector2 size) { size_ = size; }

    // The fill of the stand-in: the object's colour where it has one, else from the name.
    void SetStandInColor(std::optional<Color> color) { standInColor_ = color; }
    std::optional<Color> StandInColor() const { return standInColor_; }

    // This renderer's own material, copied from the shared one on first call.
    std::shared_ptr<Material> GetMaterial();
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // Switches between the grey-scale and the default material.
    void SetGreyscale(bool on);
    bool IsGreyscale() const;

    Bounds WorldBounds() const override;
    void Draw(Painter& painter) override;

protected:
    std::optional<Rect> LocalBounds() const override;

private:
    AssetRef<Sprite> SpriteAsset() const { return AssetRef<Sprite>(spritePath_); }
    void SetSpriteAsset(AssetRef<Sprite> ref);
    Rect LocalRect() const;
    void DrawSliced(Painter& painter, const Matrix2D& toWorld, Color tint);

    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false, flipY_ = false;
    SpriteDrawMode mode_ = SpriteDrawMode::Simple;
    std::optional<Vector2> size_;
    std::optional<Color> standInColor_;
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
    StandIn standIn_;
    std::string spritePath_;  // where an authored sprite came from
};

}  // namespace engine
