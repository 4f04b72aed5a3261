#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// The device screen as the game sees it: pixel size, density, safe area and orientation. The
// window (or a headless run's --size) sets it; layouts listen to Resized.
class Screen {
public:
    static constexpr int kDefaultWidth = 2340;  // a phone, about 19.5:9
    static constexpr int kDefaultHeight = 1080;
    static constexpr float kPhoneDpi = 400;
    static constexpr float kTabletDpi = 200;

    static int Width();
    static int Height();
    static ScreenSize Size();
    static float Aspect();  // width over height
    static float Dpi();
    // Pixels, origin at the bottom left; the whole screen less the insets.
    static Rect SafeArea();
    // The orientation set, or the one the size shows while auto-rotating.
    static ScreenOrientation Orientation();
    // Stored only; a desktop window does not turn.
    static void SetOrientation(ScreenOrientation orientation);

    // Raises Resized when the size changes.
    static void SetSize(int width, int height);
    // The size and a plausible density: under 1.71:1 a tablet's, else a phone's.
    static void SetProfile(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeAreaInsets(float left, float right, float top, float bottom);
    static Event<int, int>& Resized();

    // "2340x1080" -> {2340, 1080}; none unless both sides are positive.
    static std::optional<ScreenSize> ParseSize(std::string_view text);
    // Back to the default phone profile (Engine::Reset does this unless a device is open).
    static void Reset();
};

}  // namespace engine
