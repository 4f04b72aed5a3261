/*
 * Turns a tap on a window into a scene load. Pointer down clears the drag flag, a drag sets it,
 * and the click that follows is dropped if the flag is set. A click that passes then needs a ready
 * scenes manager and a scene that is in the build; after that it locks menu touch, sends the
 * tracking event and starts the load.
 */
#include "frame/mainmenu/Window.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "frame/audio/AudioPlayer.h"
#include "frame/mainmenu/BuildList.h"
#include "frame/mainmenu/MainMenuController.h"
#include "frame/services/AllServices.h"
#include "services/analytics/TrackingConstants.h"
#include "services/analytics/TrackingController.h"

namespace frame::MainMenu {

ENGINE_REGISTER(Window, "WendaKolp.Structure.MainMenu.Window") {
    t.Field("_charMask", &Window::_charMask);
    t.Field("_room", &Window::_room);
}

namespace {

std::string RoomId(const std::string& sceneName) {
    std::string key = sceneName;
    // The character goes in as unsigned char because std::tolower is undefined for negative
    // values. A key missing from ROOM_ID gives "none", so the event becomes "btn_none".
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto found = services::TrackingConstants::ROOM_ID.find(key);
    return found == services::TrackingConstants::ROOM_ID.end() ? "none" : found->second;
}

}  // namespace

void Window::Start() {
    _scenesManager = AllServices::Container().Single<IScenesManager>();
    Open();
}

void Window::Open() { _isOpened = true; }

void Window::OnPointerDown(const engine::PointerEvent&) {
    _isDrag = false;
    if (auto player = GetComponent<AudioPlayer>()) player->Play(false);
}

void Window::OnDrag(const engine::PointerEvent&) { _isDrag = true; }

void Window::OnPointerClick(const engine::PointerEvent&) {
    if (!MainMenuController::TouchIsEnable || _isDrag) return;
    if (!_scenesManager || !_scenesManager->CanLoadScene()) {
        engine::Log::Warning("ScenesManager cannot load scene or null");
        return;
    }
    std::string sceneName(ToString(_room));
    // A room that is not built yet keeps the child on a menu that still answers.
    if (!IsSceneInBuild(sceneName)) {
        engine::Log::Warning("Window '" + object().Name() + "': the scene " + sceneName + " is not in the build");
        return;
    }
    // The lock comes before the load starts, so a second tap, on this window or another, stops at
    // the first check. The early returns above leave touch enabled.
    MainMenuController::TouchIsEnable = false;
    services::TrackingController::Instance();
    services::TrackingController::SendEventButtonCliced("btn_" + RoomId(sceneName));
    engine::Forget(_scenesManager->LoadSceneAsync(sceneName));
}

}  // namespace frame::MainMenu
