/*
 * Takes a window through its life twice: first with graphics, three frames and a capture, then
 * headless, where polling and frames must still run although no graphics are open. The first
 * window is closed before the second opens.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// SDL's dummy video driver gives a window without a display, so the windowed path runs here.
TEST(WindowTest, OpensDrawsEveryFrameAndClosesWithoutADisplay) {
    // The final 0 keeps a driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Engine::Reset();
    ASSERT_TRUE(Window::Open(1440, 1080, false));
    EXPECT_TRUE(Window::IsOpen());
    EXPECT_FALSE(Window::IsHeadless());
    EXPECT_TRUE(Graphics::IsOpen());
    EXPECT_EQ(Screen::Size(), (ScreenSize{1440, 1080}));
    EXPECT_EQ(Screen::Dpi(), Screen::kTabletDpi);
    for (int i = 0; i < 3; ++i) {
        Window::PollEvents();
        Engine::Frame();
    }
    EXPECT_FALSE(Engine::QuitRequested());
    auto shot = Graphics::Capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1440);
    Window::Close();
    EXPECT_FALSE(Graphics::IsOpen());

    // The last argument asks for headless mode.
    ASSERT_TRUE(Window::Open(2340, 1080, true));
    EXPECT_TRUE(Window::IsHeadless());
    EXPECT_FALSE(Graphics::IsOpen());
    Window::PollEvents();
    Engine::Frame();
    Window::Close();
    Engine::Reset();
}

}  // namespace
}  // namespace engine
