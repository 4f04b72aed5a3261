#pragma once
// Private to engine/render: open SDL_ttf faces by font name, size and weight.
#include <string_view>

#include <SDL_ttf.h>

namespace engine::detail {

class FontCache {
public:
    // An empty name means the current language's font. Falls back to the default font, then
    // to none, logging each missing font once.
    static TTF_Font* Get(std::string_view name, int pixels, bool bold);
};

}  // namespace engine::detail
