#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits of either case); none otherwise.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace engine
