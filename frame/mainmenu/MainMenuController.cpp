/*
 * Keeps the panorama still while popups are open. Popup changes arrive through two small handlers
 * that each add or remove a named blocker, and the scroll is interactable only when no blocker is
 * left. TouchIsEnable is static, so it is shared by all menus and set again by each new one.
 */
#include "frame/mainmenu/MainMenuController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(MainMenuController, "WendaKolp.Structure.MainMenu.MainMenuController") {
    t.Field("_comingSoonPopup", &MainMenuController::_comingSoonPopup);
    t.Field("_scroll", &MainMenuController::_scroll);
    t.Method("OnComingSoonActiveChanged", &MainMenuController::OnComingSoonActiveChanged);
    t.Method("OnThematicPopapActiveChanged", &MainMenuController::OnThematicPopapActiveChanged);
}

namespace {
[[maybe_unused]] const bool kResetHookAdded = [] {
    // A static flag would otherwise keep its value across an engine reset.
    engine::Engine::AddResetHook([] { MainMenuController::TouchIsEnable = false; });
    return true;
}();
}  // namespace

void MainMenuController::OnCreate() {
    // Hidden before the listener is added, so this first hide does not reach the handler below.
    if (auto* popup = _comingSoonPopup.Get()) popup->ForceHide();
    TouchIsEnable = true;
    if (auto* popup = _comingSoonPopup.Get()) {
        engine::Ref<MainMenuController> self = engine::RefTo(this);
        _comingSoonToken = popup->OnIsActiveChanged.Add([self](bool isActive) {
            if (auto* controller = self.Get()) controller->OnComingSoonActiveChanged(isActive);
        });
    }
}

void MainMenuController::OnDestroy() {
    if (auto* popup = _comingSoonPopup.Get()) popup->OnIsActiveChanged.Remove(_comingSoonToken);
    _comingSoonToken = 0;
}

void MainMenuController::OnPopupActiveChaned(const std::string& popupName, bool isActive) {
    engine::Log::Message(popupName + " isActive=" + (isActive ? "True" : "False"));
    // A set, so reporting the same popup open twice still needs only one close. With "Soon" and
    // "Themed" both open, closing "Soon" leaves "Themed" and the scroll stays blocked.
    if (isActive) _scrollBlockers.insert(popupName);
    else _scrollBlockers.erase(popupName);
    if (auto* scroll = _scroll.Get()) scroll->IsInteractable = _scrollBlockers.empty();
}

void MainMenuController::OnComingSoonActiveChanged(bool isActive) { OnPopupActiveChaned(kComingSoonBlocker, isActive); }

void MainMenuController::OnThematicPopapActiveChanged(bool isActive) { OnPopupActiveChaned(kThematicBlocker, isActive); }

}  // namespace frame
