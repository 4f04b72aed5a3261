/*
 * Builds sprites from a texture, or from just a size, and converts their pixel rectangle into
 * world units around the pivot.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace engine {

// A zero or negative scale falls back to the default, so later divisions by ppu_ are by a positive
// number.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, std::string name)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      ppu_(pixelsPerUnit > 0 ? pixelsPerUnit : kPixelsPerUnit),
      name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    // Read the name before the pointer is moved away below.
    std::string name = texture ? texture->Name() : std::string();
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot) {
    Rect whole{0, 0, texture ? static_cast<float>(texture->Width()) : 0.0f,
               texture ? static_cast<float>(texture->Height()) : 0.0f};
    return Create(std::move(texture), whole, pivot);
}

std::shared_ptr<Sprite> Sprite::CreateStandIn(std::string name, Vector2 sizeInPixels, Vector2 pivot) {
    return std::make_shared<Sprite>(nullptr, Rect{0, 0, sizeInPixels.x, sizeInPixels.y}, pivot, kPixelsPerUnit,
                                    std::move(name));
}

Rect Sprite::LocalRect() const {
    Vector2 p = PivotInPixels();
    // A 200x100 rect at 100 pixels per unit with a centred pivot gives {-1, -0.5, 2, 1}.
    return {-p.x / ppu_, -p.y / ppu_, rect_.width / ppu_, rect_.height / ppu_};
}

}  // namespace engine
