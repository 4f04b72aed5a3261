#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"

namespace engine {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    int size = 0;   // pixels
    int link = -1;  // index into ParsedText::links, or -1
};

struct ParsedText {
    std::vector<TextRun> runs;
    std::vector<std::string> links;  // ids, one a <link> (the same id may repeat)
};

// The markup subset the game's texts use: <color=#rrggbb[aa]> or a colour name, <alpha=#aa>,
// <b>, <size=N> (pixels, or N% of the base), <link="id"> and their closing tags. Anything else
// in angle brackets is kept as text. Text is kept in stored order: nothing is re-ordered or
// re-shaped for right-to-left scripts.
class RichText {
public:
    static ParsedText Parse(std::string_view text, const TextStyle& style);
    // The text without its tags.
    static std::string Strip(std::string_view text);
};

}  // namespace engine
