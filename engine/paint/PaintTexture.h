#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/io/Image.h"
#include "engine/paint/PixelRect.h"
#include "engine/paint/SphereBrush.h"

namespace engine {

// A picture painted on the CPU (8-bit RGBA, top row first), with a base picture that the
// Uncover brush brings back, an exact count of changed pixels and the rectangle changed since
// the renderer last took it.
//
// Changed pixels: those whose value now differs from the reference. The reference is the
// colour of the last Clear or Fill unless a reference picture is set; then the count is the
// number of pixels that still differ from that picture. Equal means equal bytes, except that
// any two fully transparent pixels are equal. Every change updates the count at once, so a
// pixel painted twice counts once and a pixel painted back to its reference stops counting.
class PaintTexture {
public:
    PaintTexture() = default;
    PaintTexture(int width, int height);  // cleared

    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    const Image& GetImage() const { return image_; }
    std::uint32_t Pixel(int x, int y) const;  // 0xRRGGBBAA; 0 outside

    // Sizes are clamped to 0..Image::kMaxSide; the texture is cleared.
    void Resize(int width, int height);
    // Transparent black everywhere.
    void Clear();
    void Fill(Color color);
    // Takes over a picture's pixels and size (loading a stored texture); false for a malformed one.
    bool SetImage(Image image);

    // The picture under the paint. It may have any size: it is stretched over the texture.
    void SetBase(std::shared_ptr<const Image> base);
    const std::shared_ptr<const Image>& Base() const { return base_; }
    bool HasBase() const { return base_ && !base_->Empty(); }
    // Takes the base's size and clears; false when there is no base.
    bool MatchBaseSize();

    // None: the colour of the last Clear or Fill. Stretched over the texture like the base.
    void SetReference(std::shared_ptr<const Image> reference);
    std::int64_t ChangedCount() const { return changed_; }
    std::int64_t TotalCount() const { return static_cast<std::int64_t>(Width()) * Height(); }

    // One dab centred at center (pixel units; pixel (x, y) covers x..x+1, y..y+1 and is
    // reached when its centre is inside the radius). Returns how many pixels it changed.
    // Uncover without a base changes nothing.
    int Paint(const SphereBrush& brush, Vector2 center);

    // Pixels changed since the last TakeDirty (everything after a clear, fill or resize).
    PixelRect Dirty() const { return dirty_; }
    PixelRect TakeDirty();
    // Grows with every change.
    std::uint64_t Version() const { return version_; }

private:
    void Recount();
    void MarkAll();
    void Refit();
    const std::vector<std::uint16_t>& Falloff(float radius, float hardness, int strength);

    Image image_;
    std::shared_ptr<const Image> base_;
    std::shared_ptr<const Image> reference_;
    // base_ and reference_ at the texture's size (the same pictures when they already fit).
    std::shared_ptr<const Image> baseFit_;
    std::shared_ptr<const Image> referenceFit_;
    // The soft rim's strength by squared distance, for the last brush.
    std::vector<std::uint16_t> falloff_;
    float falloffRadius_ = -1, falloffHardness_ = -1;
    int falloffStrength_ = -1;
    std::uint32_t referenceColor_ = 0;  // bytes as in memory, when there is no reference picture
    std::int64_t changed_ = 0;
    PixelRect dirty_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
