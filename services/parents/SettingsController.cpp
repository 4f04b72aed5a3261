#include "services/parents/SettingsController.h"

#include "engine/scene/Reflection.h"
#include "frame/services/ThemeService.h"
#include "frame/storage/AppPlayerPrefs.h"

namespace services {

engine::Event<>& SettingsController::OnThematicToggleSwitchedAction() {
    return frame::ThemeService::ThematicToggleSwitched();
}

void SettingsController::OnThematicTogglePressed(bool pressed) {
    frame::AppPlayerPrefs::SetInt(frame::AppSection::Core, frame::AppStorageKey::ThematicMode, pressed ? 0 : 1);
    auto& switched = OnThematicToggleSwitchedAction();
    if (!switched.Empty()) switched.Invoke();
}

ENGINE_REGISTER(SettingsController, "Services.SettingsController") {
    t.Method("OnThematicTogglePressed", &SettingsController::OnThematicTogglePressed);
}

}  // namespace services
