#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// Edges of a sliced sprite that keep their size, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// A rectangle of a texture placed around a pivot, or, when the picture is absent, a stand-in of
// the same size. Rect is in texture pixels with its origin at the texture's bottom left.
class Sprite {
public:
    static constexpr float kPixelsPerUnit = 100.0f;

    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, std::string name);

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kPixelsPerUnit);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f});
    // A sprite without a picture: it draws as a stand-in of this size.
    static std::shared_ptr<Sprite> CreateStandIn(std::string name, Vector2 sizeInPixels, Vector2 pivot = {0.5f, 0.5f});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    bool HasPicture() const { return texture_ != nullptr; }

    Rect GetRect() const { return rect_; }
    Vector2 Pivot() const { return pivot_; }  // fraction of the rect, (0, 0) bottom left
    Vector2 PivotInPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    float PixelsPerUnit() const { return ppu_; }
    Vector2 Size() const { return {rect_.width / ppu_, rect_.height / ppu_}; }  // world units
    // Local rectangle in world units, the pivot at the origin.
    Rect LocalRect() const;

    const SpriteBorder& Border() const { return border_; }
    void SetBorder(SpriteBorder border) { border_ = border; }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float ppu_;
    std::string name_;
    SpriteBorder border_;
};

}  // namespace engine
