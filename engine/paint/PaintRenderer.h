#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"

namespace engine {

class PaintTexture;
class Texture;

// Shows a PaintTexture in the world like a sprite: its pixels at pixelsPerUnit around a pivot,
// tinted, at its sorting order. Before each draw it takes the texture's dirty rectangle and
// copies only that into the picture it draws. The painted texture is shared with whoever
// paints it (an easel); this renderer is the one that takes its dirty rectangle.
class PaintRenderer : public Renderer {
    ENGINE_REFLECT(PaintRenderer);

public:
    PaintRenderer();
    ~PaintRenderer() override;

    const std::shared_ptr<PaintTexture>& GetPaintTexture() const { return paint_; }
    void SetPaintTexture(std::shared_ptr<PaintTexture> paint);

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : pixelsPerUnit_; }
    Vector2 Pivot() const { return pivot_; }  // fraction of the picture, (0, 0) bottom left
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    // World units.
    Vector2 Size() const;

    // The picture drawn, brought up to date with the painted texture now; none without one.
    const std::shared_ptr<Texture>& Picture();

    Bounds WorldBounds() const override;
    void Draw(Painter& painter) override;

private:
    Rect LocalRect() const;

    std::shared_ptr<PaintTexture> paint_;
    std::shared_ptr<Texture> picture_;
    std::uint64_t copiedVersion_ = 0;  // of the painted texture, when copied_
    bool copied_ = false;
    Color color_ = Color::White();
    float pixelsPerUnit_ = 100;
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
