#pragma once
#include <string_view>

namespace engine {

// The game's window and its events. Open, then each frame call PollEvents before
// Engine::Frame; the frame is drawn and shown at its end. Headless, nothing is opened: input
// comes only from what is injected, and frames are drawn only for screenshots.
//
// The mouse is the first touch (finger 0 down, moved while held, up), Escape and Backspace are
// the back key (Key::Escape), closing the window asks the engine to quit, a resize resizes the
// Screen, and losing focus or being minimised pauses the application.
class Window {
public:
    // width x height is the screen in pixels; a window larger than the display is shown scaled
    // down, still drawing at that size. False (logged) when no window can be opened.
    static bool Open(int width, int height, bool headless);
    static void Close();
    static bool IsOpen();
    static bool IsHeadless();
    static void PollEvents();
    static void SetTitle(std::string_view title);
    // Window pixels per screen pixel.
    static float Scale();
};

}  // namespace engine
