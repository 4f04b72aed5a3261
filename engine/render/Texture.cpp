/*
 * Keeps a picture's pixels in memory and records what the drawing device still has to upload.
 * Every change to the pixels made here on a finished texture ends in MarkDirty, which raises the
 * version and widens the pending rectangle in device_. The device reads that rectangle, while
 * Greyscale compares the version to decide whether its cached copy still holds.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Image.h"
#include "engine/render/Device.h"

namespace engine {

// The buffer size uses the clamped members, which works because width_ and height_ are declared
// before pixels_. A negative side gives an empty picture.
Texture::Texture(int width, int height, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      name_(std::move(name)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Texture::~Texture() { detail::ReleaseDeviceCopy(device_); }

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name) {
    return std::make_shared<Texture>(width, height, std::move(name));
}

std::shared_ptr<Texture> Texture::FromImage(Image image, std::string name) {
    auto t = std::make_shared<Texture>(image.width, image.height, std::move(name));
    // An image whose buffer doesn't fit its stated size is ignored, leaving the picture
    // transparent black. No MarkDirty is needed, as a new texture's device copy starts with whole
    // set.
    if (image.pixels.size() == t->pixels_.size()) t->pixels_ = std::move(image.pixels);
    return t;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const std::uint8_t> bytes, std::string name) {
    auto result = Image::Decode(bytes);
    if (!result) {
        Log::Warning("Texture " + name + ": " + result.error);
        return nullptr;
    }
    return FromImage(std::move(*result.image), std::move(name));
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file) {
    auto bytes = Files::ReadBytes(file);
    if (!bytes) return nullptr;
    return Decode(*bytes, file.stem().string());
}

// On a picture 10 wide, x = -2 with width 5 clips to columns 0 up to 3. A rectangle that clips to
// nothing leaves the version alone, so caches stay valid.
void Texture::MarkDirty(int x, int y, int width, int height) {
    int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    int x1 = std::clamp(x + width, 0, width_), y1 = std::clamp(y + height, 0, height_);
    if (x1 <= x0 || y1 <= y0) return;
    ++version_;
    auto& d = device_;
    // An empty range means nothing is pending, so its old corners must not be joined in. Otherwise
    // the result is one bounding box: marks at 0..2 and 8..10 on both axes become 0..10.
    if (d.x1 > d.x0) {
        d.x0 = std::min(d.x0, x0);
        d.y0 = std::min(d.y0, y0);
        d.x1 = std::max(d.x1, x1);
        d.y1 = std::max(d.y1, y1);
    } else {
        d.x0 = x0;
        d.y0 = y0;
        d.x1 = x1;
        d.y1 = y1;
    }
}

void Texture::SetPixels(int x, int y, int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Warning("Texture " + name_ + ": SetPixels given too few bytes");
        return;
    }
    for (int row = 0; row < height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        // Clips in source columns. With a picture 10 wide, x = -3 and width 8, sx is 3 and ex is
        // 8, so five pixels land from column 0. A rectangle wholly to one side gives ex <= sx.
        int sx = std::max(0, -x), ex = std::min(width, width_ - x);
        if (ex <= sx) continue;
        std::memcpy(&pixels_[(static_cast<size_t>(ty) * width_ + x + sx) * 4],
                    &rgba[(static_cast<size_t>(row) * width + sx) * 4], static_cast<size_t>(ex - sx) * 4);
    }
    MarkDirty(x, y, width, height);
}

void Texture::CopyFrom(const Image& image, int x, int y, int width, int height) {
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(std::max(image.height, 0)) * 4)
        return;
    // With another size the rectangle has no meaning, so everything is replaced and the device
    // copy, made for the old size, is released.
    if (image.width != width_ || image.height != height_) {
        width_ = std::max(image.width, 0);
        height_ = std::max(image.height, 0);
        pixels_ = image.pixels;
        detail::ReleaseDeviceCopy(device_);
        MarkDirty();
        return;
    }
    int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    int x1 = std::clamp(x + width, 0, width_), y1 = std::clamp(y + height, 0, height_);
    if (x1 <= x0 || y1 <= y0) return;
    for (int row = y0; row < y1; ++row) {
        // Both pictures have the same size here, so one offset serves source and target.
        size_t at = (static_cast<size_t>(row) * width_ + x0) * 4;
        std::memcpy(&pixels_[at], &image.pixels[at], static_cast<size_t>(x1 - x0) * 4);
    }
    MarkDirty(x0, y0, x1 - x0, y1 - y0);
}

std::shared_ptr<Texture> Texture::Greyscale() const {
    // version_ starts at 1 and greyVersion_ at 0, so the two can't match before the first build.
    if (grey_ && greyVersion_ == version_) return grey_;
    if (!grey_) grey_ = std::make_shared<Texture>(width_, height_, name_ + " (grey)");
    auto& out = grey_->pixels_;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        // Rec. 601 luma: what a desaturating shader computes.
        int l = (pixels_[i] * 299 + pixels_[i + 1] * 587 + pixels_[i + 2] * 114 + 500) / 1000;
        // The weights add up to 1000 and the 500 rounds to nearest: pure green 255 gives 150185 /
        // 1000 = 150, and white stays 255.
        out[i] = out[i + 1] = out[i + 2] = static_cast<std::uint8_t>(l);
        out[i + 3] = pixels_[i + 3];
    }
    grey_->MarkDirty();
    greyVersion_ = version_;
    return grey_;
}

}  // namespace engine
