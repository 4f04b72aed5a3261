/*
 * Picks a decoder by the leading bytes of the data, never by a file name or declared type, and
 * hands it the caller's pixel budget unchanged.
 */
#include "engine/io/Image.h"

#include <algorithm>
#include <array>

namespace engine {

ImageFormat Image::DetectFormat(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::array<std::uint8_t, 3> kJpeg{0xFF, 0xD8, 0xFF};
    // The size test has to come first: std::equal reads as many bytes as the signature holds, so
    // shorter or empty input must fall through to Unknown.
    if (bytes.size() >= kPng.size() && std::equal(kPng.begin(), kPng.end(), bytes.begin())) return ImageFormat::Png;
    if (bytes.size() >= kJpeg.size() && std::equal(kJpeg.begin(), kJpeg.end(), bytes.begin())) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

ImageResult Image::Decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    switch (DetectFormat(bytes)) {
        case ImageFormat::Png: return DecodePng(bytes, maxPixels);
        case ImageFormat::Jpeg: return DecodeJpeg(bytes, maxPixels);
        case ImageFormat::Unknown: break;
    }
    return {std::nullopt, "not a PNG or JPEG image"};
}

}  // namespace engine
