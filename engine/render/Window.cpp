/*
 * Opens an SDL window with the device that draws into it, and turns SDL events into input, focus,
 * pause and quit calls. The state sits in one WindowState reached through W(): Open fills it after
 * the last step that can fail, PollEvents and its helpers track the held button and back keys in
 * it, and Close resets it. In a headless session the window pointer stays null, which SetTitle,
 * PollEvents and Close test before touching SDL.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

struct WindowState {
    bool open = false;
    bool headless = false;
    SDL_Window* window = nullptr;
    // Window pixels per screen pixel, at most 1 when set by Open; it stays 1 when headless or
    // closed.
    float scale = 1;
    bool mouseDown = false;
    bool minimised = false;
    int escapeKeysDown = 0;
};

WindowState& W() {
    static WindowState w;
    return w;
}

// Flips y so that it grows upwards and aims at pixel centres: with a height of 720, row 0 becomes
// 719.5 and row 719 becomes 0.5.
Vector2 ToScreen(int x, int y) {
    // Mouse positions arrive in screen pixels (the renderer's logical size), rows from the top.
    return {static_cast<float>(x) + 0.5f, static_cast<float>(Screen::Height() - y) - 0.5f};
}

bool IsBackKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK; }

void OnKey(const SDL_KeyboardEvent& e, bool down) {
    // Auto-repeat sends further downs without ups, which would push the back key count too high to
    // return to zero.
    if (e.repeat) return;
    SDL_Keycode k = e.keysym.sym;
    if (IsBackKey(k)) {
        // Two keys share the back key: it is up only when both are.
        auto& w = W();
        if (down && w.escapeKeysDown++ == 0) Input::KeyDown(Key::Escape);
        // The check for a positive count ignores a release whose press was never counted, such as
        // a key held since before the window opened. Pressing Escape, then Backspace, then
        // releasing both counts 1, 2, 1, 0 and sends one down and one up.
        if (!down && w.escapeKeysDown > 0 && --w.escapeKeysDown == 0) Input::KeyUp(Key::Escape);
        return;
    }
    Key key;
    if (k == SDLK_SPACE)
        key = Key::Space;
    else if (k == SDLK_a)
        key = Key::A;
    else
        return;
    if (down)
        Input::KeyDown(key);
    else
        Input::KeyUp(key);
}

void OnWindowEvent(const SDL_WindowEvent& e) {
    auto& w = W();
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // Dividing by the scale turns window pixels back into screen pixels: at scale 0.5 a
            // window 800 wide means a screen 1600 wide. The lower bound of 1 keeps a collapsed
            // window from giving a zero size.
            int sw = std::max(1, static_cast<int>(std::lround(e.data1 / w.scale)));
            int sh = std::max(1, static_cast<int>(std::lround(e.data2 / w.scale)));
            Screen::SetSize(sw, sh);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release may never reach this window once focus is gone, so the touch is
            // cancelled now. Clearing mouseDown makes PollEvents ignore a release that does arrive
            // later.
            if (w.mouseDown) {
                Input::TouchCancel(0);
                w.mouseDown = false;
            }
            Engine::Focus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Engine::Focus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!w.minimised) {
                w.minimised = true;
                Engine::Pause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // Shown and restored events also come without a minimise before them, for instance
            // when the window first appears. The flag pairs each Pause(false) with an earlier
            // Pause(true).
            if (w.minimised) {
                w.minimised = false;
                Engine::Pause(false);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Engine::RequestQuit();
            break;
        default:
            break;
    }
}

}  // namespace

bool Window::Open(int width, int height, bool headless) {
    auto& w = W();
    // Reopening drops the old window before the size is checked, so a call with a bad size still
    // leaves nothing open.
    if (w.open) Close();
    if (width <= 0 || height <= 0) {
        Log::Error("Window::Open needs a positive size");
        return false;
    }
    // Set ahead of the headless exit, so both modes have a screen size.
    Screen::SetProfile(width, height);
    if (headless) {
        w.open = true;
        w.headless = true;
        return true;
    }
    auto& rs = detail::RenderSystem::Get();
    // A device already owned by the render system is closed first, because the window's device
    // takes its slot below.
    if (rs.ownedDevice) Graphics::Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        return false;
    }
    // Shrink to fit the display, keeping the screen's size for drawing and input.
    float scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = std::min({1.0f, 0.95f * usable.w / width, 0.95f * usable.h / height});
    int ww = std::max(1, static_cast<int>(std::lround(width * scale)));
    int wh = std::max(1, static_cast<int>(std::lround(height * scale)));
    SDL_Window* window = SDL_CreateWindow("Sandbox House", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        // SDL counts subsystem starts, so each exit after a successful init needs one matching
        // quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Gets the unscaled size, so drawing keeps the full screen resolution in a shrunken window.
    auto device = detail::Device::CreateForWindow(window, width, height);
    if (!device) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    Log::Message("Window " + std::to_string(ww) + "x" + std::to_string(wh) + " drawing " + std::to_string(width) + "x" +
                 std::to_string(height) + " with " + device->Name());
    rs.ownedDevice = std::move(device);
    rs.device = rs.ownedDevice.get();
    rs.drawEveryFrame = true;
    w.window = window;
    w.scale = scale;
    w.open = true;
    w.headless = false;
    return true;
}

void Window::Close() {
    auto& w = W();
    if (!w.open) return;
    if (w.window) {
        auto& rs = detail::RenderSystem::Get();
        // The plain pointer is cleared before its owner frees the device, and the device goes
        // before the window it draws into.
        rs.device = nullptr;
        rs.ownedDevice.reset();
        rs.drawEveryFrame = false;
        SDL_DestroyWindow(w.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    // Also forgets a held button, the back key count and the scale, so the next Open starts fresh.
    w = WindowState{};
}

bool Window::IsOpen() { return W().open; }
bool Window::IsHeadless() { return W().open && W().headless; }
float Window::Scale() { return W().scale; }

void Window::SetTitle(std::string_view title) {
    // The copy supplies the terminating null that SDL needs and a string_view doesn't promise.
    if (W().window) SDL_SetWindowTitle(W().window, std::string(title).c_str());
}

void Window::PollEvents() {
    auto& w = W();
    if (!w.window) return;
    SDL_Event e;
    // Drains the whole queue, so several presses and releases can reach Input in one call.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Engine::RequestQuit();
                break;
            case SDL_KEYDOWN:
                OnKey(e.key, true);
                break;
            case SDL_KEYUP:
                OnKey(e.key, false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !w.mouseDown) {
                    w.mouseDown = true;
                    Input::TouchDown(0, ToScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only while the left button is held, as a finger that isn't
                // touching has no position.
                if (w.mouseDown) Input::TouchMove(0, ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && w.mouseDown) {
                    w.mouseDown = false;
                    Input::TouchUp(0, ToScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_WINDOWEVENT:
                OnWindowEvent(e.window);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
