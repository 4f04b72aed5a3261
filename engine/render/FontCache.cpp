/*
 * Turns a font name, size and weight into an open SDL_ttf face, starting the library on first use.
 * A request tries the named font and then the default one, and for each of them a missing bold
 * file is replaced by the regular file with a bold style. Faces and failed opens are both
 * remembered for the life of the process, so callers share the returned pointers and must not
 * close them.
 */
#include "engine/render/FontCache.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"

namespace engine::detail {
namespace {

struct CacheState {
    bool initTried = false;
    bool ready = false;
    std::unordered_map<std::string, TTF_Font*> open;  // failures are kept as none
    std::set<std::string, std::less<>> logged;
};

// Kept to the end of the process: faces are shared by every layout and cheap to keep.
CacheState& C() {
    static auto* c = new CacheState();
    return *c;
}

void LogOnce(const std::string& text) {
    if (C().logged.insert(text).second) Log::Warning(text);
}

bool Ready() {
    auto& c = C();
    if (!c.initTried) {
        // Set before the attempt, so a failed start is not tried again on later requests.
        c.initTried = true;
        c.ready = TTF_WasInit() || TTF_Init() == 0;
        if (!c.ready) LogOnce(std::string("Text is drawn as boxes: the font library failed: ") + TTF_GetError());
    }
    return c.ready;
}

TTF_Font* Open(const std::filesystem::path& file, int pixels, bool emboldenStyle) {
    // The style is set on the face itself, so an emboldened face needs its own entry: a.ttf at 24
    // pixels is "a.ttf#24", and "a.ttf#24b" when emboldened.
    std::string key = file.string() + '#' + std::to_string(pixels) + (emboldenStyle ? "b" : "");
    auto& open = C().open;
    // A stored null is returned as well, so a file that failed to open is not tried again at that
    // size and style.
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixels);
    if (font && emboldenStyle) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open.emplace(std::move(key), font);
    return font;
}

TTF_Font* OpenNamed(const std::string& name, int pixels, bool bold) {
    std::filesystem::path file = Fonts::FileOf(name, bold);
    bool embolden = false;
    std::error_code ec;
    if (bold && (file.empty() || !std::filesystem::exists(file, ec))) {
        file = Fonts::FileOf(name, false);
        embolden = true;
    }
    if (file.empty() || !std::filesystem::exists(file, ec)) return nullptr;
    TTF_Font* font = Open(file, pixels, embolden);
    if (!font) LogOnce("Font " + name + " (" + file.string() + ") did not open: " + TTF_GetError());
    return font;
}

}  // namespace

TTF_Font* FontCache::Get(std::string_view requested, int pixels, bool bold) {
    if (!Ready()) return nullptr;
    // Sizes outside 2 to 512 share the face at the nearest limit: 1 opens at 2 and 900 at 512.
    pixels = std::clamp(pixels, 2, 512);
    std::string name = requested.empty() ? Fonts::ForLanguage(Fonts::Language()) : std::string(requested);
    if (TTF_Font* f = OpenNamed(name, pixels, bold)) return f;
    if (name != Fonts::kDefault) {
        LogOnce("Font " + name + " is missing; using " + Fonts::kDefault);
        if (TTF_Font* f = OpenNamed(Fonts::kDefault, pixels, bold)) return f;
    }
    LogOnce(std::string("Font ") + Fonts::kDefault + " is missing; text is drawn as boxes");
    return nullptr;
}

}  // namespace engine::detail
