#pragma once
#include <optional>
#include <string_view>

#include "engine/io/Json.h"

namespace engine {

// What a damaged JSON document (cut short, or broken somewhere) still holds: every value that
// was complete before the first error, in its containers. Containers that had not ended are
// kept with what they held when they lie less than keepOpenDepth deep (0 is the document
// itself), and dropped when deeper, so that a half-written record never passes as a whole one.
// Nesting past a fixed limit counts as the error. Used to recover what a damaged file of our
// own still holds; a document that parses whole gives the same value as Json::Parse.
class JsonSalvage {
public:
    static constexpr int kMaxDepth = 64;

    // None when not even the document's first container or value began.
    static std::optional<Json::Value> Parse(std::string_view text, int keepOpenDepth);
};

}  // namespace engine
