#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageResult;

// 8-bit RGBA pixels, rows from top to bottom, no padding: pixels.size() == width * height * 4.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }

    static constexpr int kMaxSide = 16384;
    // Pixel budgets (4 bytes each once decoded): pictures on the device, and pictures from a server.
    static constexpr std::uint64_t kMaxPixels = 8192ull * 8192;
    static constexpr std::uint64_t kMaxRemotePixels = 4096ull * 4096;

    // Decoders never crash on bad input: a broken, truncated or oversized image is an error.
    // Before any pixel memory is taken, the size must fit maxPixels and the data must be large
    // enough to hold that many pixels at the format's best compression.
    static ImageFormat DetectFormat(std::span<const std::uint8_t> bytes);  // by magic bytes
    static ImageResult Decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels = kMaxPixels);
    static ImageResult DecodePng(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels = kMaxPixels);
    static ImageResult DecodeJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels = kMaxPixels);
    static std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image);
};

struct ImageResult {
    std::optional<Image> image;
    std::string error;  // empty when image is set

    explicit operator bool() const { return image.has_value(); }
};

}  // namespace engine
