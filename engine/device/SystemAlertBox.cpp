/*
 * Shows an alert through SDL's modal message box and passes the index of the pressed button to
 * AlertDialog::Answer under the alert's id. The window check comes first, so a headless run
 * returns false before anything is shown. The call blocks until the box closes, and an answer is
 * given only on the path that returns true.
 */
#include "engine/device/SystemAlertBox.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {

bool HasRealWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return false;
    // A running video driver is not enough: some window must have focus or a current GL context.
    return SDL_GetKeyboardFocus() != nullptr || SDL_GetMouseFocus() != nullptr || SDL_GL_GetCurrentWindow() != nullptr;
}

}  // namespace

bool ShowSystemAlertBox(const Alert& alert) {
    if (!HasRealWindow() || alert.buttons.empty()) return false;
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
        Uint32 flags = 0;
        // Button ids are list positions. With three buttons, Return gives 0 and Escape gives 2; a
        // single button gets both flags.
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i + 1 == alert.buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, static_cast<int>(i), alert.buttons[i].c_str()});
    }
    SDL_Window* parent = SDL_GetKeyboardFocus();
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, parent, alert.title.c_str(), alert.message.c_str(),
                                 static_cast<int>(buttons.size()), buttons.data(), nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        Log::Warning(std::string("The alert could not be shown: ") + SDL_GetError());
        return false;
    }
    // Closing the box without a button counts as the last, negative one.
    if (chosen < 0 || chosen >= static_cast<int>(alert.buttons.size())) chosen = static_cast<int>(alert.buttons.size()) - 1;
    AlertDialog::Answer(alert.id, chosen);
    return true;
}

}  // namespace engine::detail
