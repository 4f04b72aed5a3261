#pragma once
#include <span>

#include "engine/core/Math.h"
#include "engine/render/Matrix2D.h"

namespace engine {

class Texture;

enum class BlendMode { Alpha, Additive, Multiply, Opaque };

// uv runs 0..1 over the texture with (0, 0) at its bottom left.
struct Vertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::White();
};

// What a Renderer draws through during its Draw. Positions and matrices are in the space chosen
// with SetSpace: the world as the current camera sees it (the default, set again before every
// renderer), or screen pixels with the origin at the bottom left. A "quad" matrix maps the unit
// square onto the drawn rectangle, so rotation, scale, flips and shear all come from it.
class Painter {
public:
    enum class Space { World, Screen };

    virtual ~Painter() = default;

    virtual void SetSpace(Space space) = 0;
    virtual Space GetSpace() const = 0;
    // The current space to screen pixels.
    virtual Matrix2D ToScreen() const = 0;

    // src is a rectangle of the texture in pixels, origin at the bottom left.
    virtual void DrawTexture(const Texture& texture, Rect src, const Matrix2D& quad, Color tint,
                             BlendMode blend = BlendMode::Alpha) = 0;
    virtual void FillQuad(const Matrix2D& quad, Color color, BlendMode blend = BlendMode::Alpha) = 0;
    // Indexed triangles; a null texture draws the vertex colours alone.
    virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                               BlendMode blend = BlendMode::Alpha) = 0;

    // The unit square mapped onto rect.
    static constexpr Matrix2D QuadOf(Rect rect) { return {rect.width, 0, 0, rect.height, rect.x, rect.y}; }
};

}  // namespace engine
