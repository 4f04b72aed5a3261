/*
 * Turns PNG data into tightly packed RGBA pixels and back, both in memory. Decoding reads the
 * header first, then checks the sides, the pixel budget and the amount of data, and only then
 * allocates the pixels and lets libpng fill them. Encoding refuses an image whose buffer does not
 * match its size, then runs libpng twice, once to measure and once to write.
 */
#include "engine/io/Image.h"

#include <png.h>

#include <cstdlib>
#include <string>

// libpng's simplified interface does its own error recovery, so no setjmp is needed here.
namespace engine {

namespace {

// Deflate packs at most about 1032 bytes into one, and a PNG row holds a filter byte and at
// least one bit a pixel: less data than that cannot hold the picture.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

bool Plausible(std::span<const std::uint8_t> bytes, std::uint64_t width, std::uint64_t height) {
    // Rows are counted at one bit a pixel, rounded up to whole bytes, plus the filter byte. For
    // 4096x4096 that is 4096 * (1 + 512) = 2101248 bytes, so a file under 2037 bytes is refused.
    // The caller has already limited both sides to kMaxSide, so the product cannot overflow.
    std::uint64_t leastRaw = height * (1 + (width + 7) / 8);
    return leastRaw <= static_cast<std::uint64_t>(bytes.size()) * kMaxDeflateRatio;
}

}  // namespace

ImageResult Image::DecodePng(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        std::string error = std::string("PNG: ") + png.message;
        png_image_free(&png);
        return {std::nullopt, error};
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        return {std::nullopt, "PNG: size out of range"};
    }
    if (static_cast<std::uint64_t>(png.width) * png.height > maxPixels) {
        png_image_free(&png);
        return {std::nullopt, "PNG: " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                                  " is more pixels than allowed"};
    }
    if (!Plausible(bytes, png.width, png.height)) {
        png_image_free(&png);
        return {std::nullopt, "PNG: too little data for " + std::to_string(png.width) + "x" +
                                  std::to_string(png.height) + " pixels"};
    }
    // The format must be set before PNG_IMAGE_SIZE is used, which takes the channel count from it:
    // four bytes a pixel here, whatever the file stores.
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        std::string error = std::string("PNG: ") + png.message;
        png_image_free(&png);
        return {std::nullopt, error};
    }
    return {std::move(image), {}};
}

std::optional<std::vector<std::uint8_t>> Image::EncodePng(const Image& image) {
    // libpng gets only a bare pointer and works out the length from width and height, so a shorter
    // buffer would be read past its end.
    if (image.Empty() || image.width > kMaxSide || image.height > kMaxSide ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    // The second pass sets size to the number of bytes it wrote, and the vector is trimmed to
    // that.
    out.resize(size);
    return out;
}

}  // namespace engine
