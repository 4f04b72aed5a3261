/*
 * Draws a painted texture through a second texture that is brought up to date only when needed.
 * Draw asks Picture() for it, and Picture() compares version numbers, then copies either the dirty
 * rectangle or the whole image. Replacing the painted texture or creating the drawn one clears
 * copied_, which forces a whole copy.
 */
#include "engine/paint/PaintRenderer.h"

#include "engine/core/Object.h"
#include "engine/paint/PaintTexture.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(PaintRenderer, "Engine.PaintRenderer") {
    t.Base<Renderer>();
    t.Property("color", &PaintRenderer::GetColor, &PaintRenderer::SetColor);
    t.Property("pixelsPerUnit", &PaintRenderer::PixelsPerUnit, &PaintRenderer::SetPixelsPerUnit);
    t.Property("pivot", &PaintRenderer::Pivot, &PaintRenderer::SetPivot);
}

PaintRenderer::PaintRenderer() = default;
PaintRenderer::~PaintRenderer() = default;

void PaintRenderer::SetPaintTexture(std::shared_ptr<PaintTexture> paint) {
    if (paint == paint_) return;
    paint_ = std::move(paint);
    copied_ = false;  // the next draw copies the whole picture
}

Vector2 PaintRenderer::Size() const {
    if (!paint_) return {};
    return {static_cast<float>(paint_->Width()) / pixelsPerUnit_, static_cast<float>(paint_->Height()) / pixelsPerUnit_};
}

Rect PaintRenderer::LocalRect() const {
    // Places the pivot at the local origin: 200 x 100 pixels at 100 per unit with pivot (0.5, 0.5)
    // give a 2 x 1 rectangle starting at (-1, -0.5).
    Vector2 size = Size();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

const std::shared_ptr<Texture>& PaintRenderer::Picture() {
    if (!paint_ || paint_->Width() <= 0 || paint_->Height() <= 0) {
        picture_.reset();
        return picture_;
    }
    const Image& image = paint_->GetImage();
    if (!picture_) {
        picture_ = Texture::Create(image.width, image.height, "paint " + object().Name());
        copied_ = false;
    }
    if (copied_ && copiedVersion_ == paint_->Version()) return picture_;
    // Taking the rectangle also empties it, so this must come after the version check and be
    // followed by a copy, or those changes would never be shown.
    PixelRect dirty = paint_->TakeDirty();
    // A first copy, a new size, or a rectangle someone else took: everything.
    bool whole = !copied_ || dirty.Empty() || picture_->Width() != image.width || picture_->Height() != image.height;
    if (whole) picture_->CopyFrom(image, 0, 0, image.width, image.height);
    else picture_->CopyFrom(image, dirty.x0, dirty.y0, dirty.Width(), dirty.Height());
    copiedVersion_ = paint_->Version();
    copied_ = true;
    return picture_;
}

Bounds PaintRenderer::WorldBounds() const {
    Transform t = transform();
    return Matrix2D::LocalToWorld(t).ApplyBounds(LocalRect(), t.Position().z);
}

void PaintRenderer::Draw(Painter& painter) {
    // Returns before Picture(), so a fully transparent renderer leaves the dirty rectangle to grow
    // until it is visible again.
    if (color_.a <= 0) return;
    const auto& picture = Picture();
    if (!picture) return;
    Rect src{0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
    painter.DrawTexture(*picture, src, Matrix2D::LocalToWorld(transform()) * Painter::QuadOf(LocalRect()), color_);
}

}  // namespace engine
