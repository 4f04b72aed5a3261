/*
 * Computes CRC-32 values with zlib over bytes or text, and converts them to and from decimal text.
 */
#include "engine/bundle/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

// zlib takes lengths as uInt; feed it in slices it can always take.
constexpr std::size_t kSlice = 1u << 30;

// Each slice continues from the value of the one before, so the result equals one pass over all
// the data: 3 GiB goes through as three slices. With no data crc comes back unchanged, so empty
// input gives 0.
std::uint32_t Update(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    uLong value = crc;
    while (size > 0) {
        std::size_t n = std::min(size, kSlice);
        value = ::crc32(value, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
        data += n;
        size -= n;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint32_t Crc32::Of(std::span<const std::uint8_t> bytes) { return Update(0, bytes.data(), bytes.size()); }

std::uint32_t Crc32::Of(std::string_view text) {
    return Update(0, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::optional<std::uint32_t> Crc32::Parse(std::string_view text) {
    // Ten digits are the length of 4294967295, so the 64-bit value cannot overflow; 4294967296
    // passes here and is refused by the range check below.
    if (text.empty() || text.size() > 10) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::string Crc32::ToText(std::uint32_t crc) { return std::to_string(crc); }

}  // namespace engine
