#pragma once
// Private to engine/ui: drawing an element's pieces through the painter, clipped to the masks.
#include <array>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/Painter.h"

namespace engine {
class Texture;
}

namespace engine::detail {

// Where one element draws: its own space (GetRect's) maps to root canvas space by toCanvas and
// on to the painter's space by canvasToPainter.
struct UiPaint {
    Painter* painter = nullptr;
    Matrix2D toCanvas;
    Matrix2D canvasToPainter;
    Rect rect;
    const Rect* clip = nullptr;  // root canvas space
    float alpha = 1;
    float pixelScale = 1;        // screen pixels per unit of the element's space
};

// A texture's src rectangle (texture pixels, origin bottom left) over local; a flat colour
// when texture is null.
void PaintQuad(const UiPaint& p, const Texture* texture, Rect src, Rect local, Color color);
// Triangles in element space; uv over the texture as Painter's vertices.
void PaintMesh(const UiPaint& p, const Texture* texture, std::span<const Vertex> vertices,
               std::span<const int> indices);
// A rectangle with rounded corners (top left, top right, bottom right, bottom left), the
// texture's src spread over it.
void PaintRounded(const UiPaint& p, const Texture* texture, Rect src, Rect local, std::array<float, 4> radii,
                  Color color);
// The part of local swept by a clock hand from the origin edge over amount of a turn.
void PaintRadial(const UiPaint& p, const Texture* texture, Rect src, Rect local, float amount, int origin,
                 bool clockwise, Color color);

}  // namespace engine::detail
