/*
 * Keeps one process-wide description of the screen: size, dpi, safe-area insets and orientation.
 * Setters store into it and getters derive their answers from it, and SetSize tells the Resized
 * listeners when the size really changes.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kPhoneDpi;
    float insetLeft = 0, insetRight = 0, insetTop = 0, insetBottom = 0;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
};

ScreenState& S() {
    // Created on first use, so static initialisers elsewhere can already ask for it.
    static ScreenState s;
    return s;
}

Event<int, int>& ResizedEvent() {
    static Event<int, int> e;
    return e;
}

}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
ScreenSize Screen::Size() { return {S().width, S().height}; }
float Screen::Aspect() { return static_cast<float>(S().width) / static_cast<float>(std::max(1, S().height)); }
float Screen::Dpi() { return S().dpi; }

Rect Screen::SafeArea() {
    auto& s = S();
    // Insets larger than the screen give a size of 0, never a negative one. A 1000 by 500 screen
    // with left 50, right 50, top 0 and bottom 20 gives {50, 20, 900, 480}.
    return {s.insetLeft, s.insetBottom, std::max(0.0f, s.width - s.insetLeft - s.insetRight),
            std::max(0.0f, s.height - s.insetTop - s.insetBottom)};
}

ScreenOrientation Screen::Orientation() {
    auto& s = S();
    if (s.orientation != ScreenOrientation::AutoRotation) return s.orientation;
    // A square screen counts as landscape.
    return s.width >= s.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Screen::SetOrientation(ScreenOrientation orientation) { S().orientation = orientation; }

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    auto& s = S();
    if (s.width == width && s.height == height) return;
    // Both values are stored before the event, so listeners that call Width or Height see the new
    // size.
    s.width = width;
    s.height = height;
    ResizedEvent().Invoke(width, height);
}

void Screen::SetProfile(int width, int height) {
    float aspect =
        static_cast<float>(std::max(width, height)) / static_cast<float>(std::max(1, std::min(width, height)));
    // Compares the longer side to the shorter, so orientation does not matter: 2048x1536 is 1.33
    // and gets the tablet dpi, 1920x1080 is 1.78 and gets the phone one. It is set before SetSize
    // so that listeners see it.
    S().dpi = aspect < 1.71f ? kTabletDpi : kPhoneDpi;
    SetSize(width, height);
}

void Screen::SetDpi(float dpi) { S().dpi = dpi; }

void Screen::SetSafeAreaInsets(float left, float right, float top, float bottom) {
    auto& s = S();
    s.insetLeft = std::max(0.0f, left);
    s.insetRight = std::max(0.0f, right);
    s.insetTop = std::max(0.0f, top);
    s.insetBottom = std::max(0.0f, bottom);
}

Event<int, int>& Screen::Resized() { return ResizedEvent(); }

std::optional<ScreenSize> Screen::ParseSize(std::string_view text) {
    auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    ScreenSize size;
    auto w = text.substr(0, x), h = text.substr(x + 1);
    auto r1 = std::from_chars(w.data(), w.data() + w.size(), size.width);
    auto r2 = std::from_chars(h.data(), h.data() + h.size(), size.height);
    // Both numbers must fill their side of the x completely and be positive, so "1280x",
    // "1280x720p" and "0x720" are all refused.
    if (r1.ec != std::errc() || r1.ptr != w.data() + w.size() || r2.ec != std::errc() ||
        r2.ptr != h.data() + h.size() || size.width <= 0 || size.height <= 0)
        return std::nullopt;
    return size;
}

// Listeners stay: whoever subscribed removes itself.
void Screen::Reset() { S() = ScreenState{}; }

}  // namespace engine
