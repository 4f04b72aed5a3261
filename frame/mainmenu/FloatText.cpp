/*
 * Formats a float with std::to_chars, which ignores the locale.
 */
#include "frame/mainmenu/FloatText.h"

#include <charconv>

namespace frame {

std::string FloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "?";
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, end);
}

}  // namespace frame
