#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// How a piece of text is set. Sizes are pixels (at 100 pixels a world unit for world text).
struct TextStyle {
    std::string font;  // a name from Fonts; empty: the current language's font
    int size = 36;
    Color color = Color::Black();
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool rich = true;  // read the markup tags; false draws every character as written
    bool wrap = true;  // break lines at the box width, when the box has one
    float lineSpacing = 1.0f;
};

}  // namespace engine
