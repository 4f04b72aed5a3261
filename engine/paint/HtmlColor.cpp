/*
 * Parses a '#' colour by reading one or two hex digits per channel into 0 to 255 and dividing by
 * 255; one bad digit rejects the whole text.
 */
#include "engine/paint/HtmlColor.h"

#include <array>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    bool shortForm = text.size() == 3 || text.size() == 4;
    if (!shortForm && text.size() != 6 && text.size() != 8) return std::nullopt;
    size_t width = shortForm ? 1 : 2;
    // Alpha starts opaque and stays so when the text has only three channels.
    std::array<int, 4> channel{0, 0, 0, 255};
    for (size_t i = 0; i * width < text.size(); ++i) {
        int value = 0;
        for (size_t k = 0; k < width; ++k) {
            int digit = HexDigit(text[i * width + k]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        // Times 17 doubles the digit: "8" becomes 136, the same as "88", and "F" becomes 255.
        channel[i] = shortForm ? value * 17 : value;
    }
    return Color(channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f);
}

}  // namespace engine
