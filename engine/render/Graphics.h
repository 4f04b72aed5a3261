#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/io/Image.h"

namespace engine {

class Renderer;

// The drawing device and the frame as a whole. A window opens its own device (see Window);
// headless runs and tests open an off-screen software surface here, or none at all, in which
// case frames are only culled and drawn just for a screenshot.
class Graphics {
public:
    // The end-of-frame hook that culls and draws runs at this order in Phase::EndOfFrame.
    static constexpr int kDrawHookOrder = -100;

    // An off-screen software surface of width x height pixels; the screen takes that size.
    // Replaces a device opened here before. False (logged) when it cannot be made.
    static bool OpenOffscreen(int width, int height);
    // Closes a device opened with OpenOffscreen.
    static void Close();
    static bool IsOpen();
    static std::string DeviceName();  // "software (off-screen)", "opengl", ...; empty when none
    // Off-screen surfaces draw only when asked unless this is set; a window draws every frame.
    static void SetDrawEveryFrame(bool on);

    // Draws the current scene into the open device now; false when none is open.
    static bool DrawFrame();
    // The current scene drawn into an off-screen surface of the screen's size: RGBA, top row first.
    static std::optional<Image> Capture();
    // Capture written as a PNG; false (logged) on failure.
    static bool SaveScreenshot(const std::filesystem::path& path);

    // Renderers in the order they draw (tests and tools).
    static std::vector<Ref<Renderer>> DrawOrder();
    static void SortRenderers();
    static size_t RendererCount();
    static int LastDrawnCount();  // renderers drawn by the last frame
};

}  // namespace engine
