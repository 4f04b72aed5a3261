/*
 * Links the menu to the themed-mode offer through the popup's two static actions. OnCreate sets
 * both actions, then Start calls Init on the popup, which may open the offer at once and run the
 * activated action, so this order matters. Opening mutes the character sources; closing restores
 * them and may load the menu scene again.
 */
#include "frame/mainmenu/ThematicSystemHandler.h"

#include "engine/core/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Task.h"
#include "frame/popups/ThematicPopUp.h"
#include "frame/services/AllServices.h"

namespace frame {

ENGINE_REGISTER(ThematicSystemHandler, "WendaKolp.Structure.MainMenu.ThematicSystemHandler") {
    t.Field("_charactersAudio", &ThematicSystemHandler::_charactersAudio);
    t.Field("_defaultVolume", &ThematicSystemHandler::_defaultVolume);
}

namespace {

// The offer's two actions hold one handler each; this is the handler that set them, so a
// handler that goes only takes away its own.
engine::Ref<ThematicSystemHandler> s_subscriber;
[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] { s_subscriber.Reset(); });
    return true;
}();

}  // namespace

void ThematicSystemHandler::OnCreate() {
    _scenesManager = AllServices::Container().Single<IScenesManager>();
    _themeService = AllServices::Container().Single<IThemeService>();
    engine::Ref<ThematicSystemHandler> self = engine::RefTo(this);
    s_subscriber = self;
    // The action holds a Ref, not a bare this, so a call after the handler is gone finds null and
    // does nothing.
    ThematicPopUp::OnPopUpClosedAction() = [self] {
        if (auto* handler = self.Get()) handler->PopupClosed();
    };
    ThematicPopUp::OnPopUpActivatedAction() = [self] {
        if (auto* handler = self.Get()) handler->PopupOpened();
    };
}

void ThematicSystemHandler::Start() {
    if (auto popup = ThematicPopUp::Instance()) popup->Init();
}

void ThematicSystemHandler::OnDestroy() {
    // If a newer handler has replaced the actions, clearing them here would cut that handler off
    // from the popup.
    if (s_subscriber.Get() != this) return;
    ThematicPopUp::OnPopUpClosedAction() = nullptr;
    ThematicPopUp::OnPopUpActivatedAction() = nullptr;
    s_subscriber.Reset();
}

void ThematicSystemHandler::PopupOpened() {
    OnThematicPopapActiveChanged.Invoke(true);
    MuteMenuAudio();
}

void ThematicSystemHandler::PopupClosed() {
    OnThematicPopapActiveChanged.Invoke(false);
    UnmuteMenuAudio();
    // The popup runs this action before its slide out starts, so the load is requested while the
    // panel is still on screen.
    ReloadScene();
}

void ThematicSystemHandler::MuteMenuAudio() { SetCharactersVolume(0); }

// Each source gets _defaultVolume (0.9 unless set otherwise), not the volume it had before the
// mute.
void ThematicSystemHandler::UnmuteMenuAudio() { SetCharactersVolume(_defaultVolume); }

void ThematicSystemHandler::SetCharactersVolume(float volume) {
    for (const auto& source : _charactersAudio)
        if (auto* s = source.Get()) s->SetVolume(volume);
}

void ThematicSystemHandler::ReloadScene() {
    // With the themed mode off, or a service missing, the current menu simply stays.
    if (!_themeService || !_themeService->IsHalloweenOn() || !_scenesManager) return;
    engine::Forget(_scenesManager->LoadSceneAsync(_scenesManager->MainMenuSceneName()));
}

}  // namespace frame
