#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Matrix2D.h"

namespace engine {

class Painter;
class Texture;

// The picture drawn for something whose art is absent: a flat rounded rectangle of its size in
// a fill colour, outlined, with a label in small text. Keep one per drawn thing and call Set
// every frame with what it shows (a sprite's name, a skeleton's animation): the picture is
// painted again only when the label, size or colour changes, and identical pictures are shared.
class StandIn {
public:
    static constexpr int kMaxSide = 1024;  // larger stand-ins are painted smaller and stretched

    void Set(std::string_view label, Vector2 sizeInPixels, Color fill);
    const std::string& Label() const { return label_; }
    // Draws the picture over the unit square that quad maps (see Painter).
    void Draw(Painter& painter, const Matrix2D& quad, Color tint = Color::White()) const;
    // Painted on first use.
    const std::shared_ptr<Texture>& Picture() const;

    // A steady, light colour from a name, so the same thing always looks the same.
    static Color ColorOf(std::string_view name);
    // Paints a picture without caching it.
    static std::shared_ptr<Texture> Paint(std::string_view label, int width, int height, Color fill);
    // A particle: a small flat square of side size (world units) centred on position.
    static void DrawSquare(Painter& painter, Vector2 position, float size, Color color);

private:
    std::string label_;
    int width_ = 0, height_ = 0;
    Color fill_;
    mutable std::shared_ptr<Texture> picture_;
    mutable bool stale_ = true;
};

}  // namespace engine
