#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The CRC-32 that checksum lists give for bundles (zlib's), and its text form: a decimal
// number, as servers write it.
class Crc32 {
public:
    static std::uint32_t Of(std::span<const std::uint8_t> bytes);
    static std::uint32_t Of(std::string_view text);

    // Decimal digits only, at most 4294967295; anything else is none.
    static std::optional<std::uint32_t> Parse(std::string_view text);
    static std::string ToText(std::uint32_t crc);
};

}  // namespace engine
