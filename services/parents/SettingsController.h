#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "services/parents/PageSetup.h"
#include "toolkit/ui/StateButton.h"

namespace services {

// The parents' area settings page: music, sounds and themed-mode switches, the orientation
// row and the way to the system's notification settings. A pressed switch shows its setting
// as off; the handlers run after the switch's own Switcher changed its state.
class SettingsController : public PageSetup {
    ENGINE_REFLECT(SettingsController);

public:
    // Raised after the page stored a new themed-mode choice. The very event the theme service
    // listens to, so the frame need not know this page.
    static engine::Event<>& OnThematicToggleSwitchedAction();

    engine::Object _musicLabel;
    engine::Ref<toolkit::StateButton> _musicSwitcher;
    engine::Object _sfxLabel;
    engine::Ref<toolkit::StateButton> _sfxSwitcher;
    engine::Object _orientationLabel;
    engine::Object _orientationButtons;
    engine::Object _thematicModeLabel;
    engine::Ref<toolkit::StateButton> _thematicModeToggle;

    void SetUpPage(std::shared_ptr<ForParentsSettings> settings) override;

    void OnMusicSwitchPressed();
    void OnSFXSwitchPressed();
    void OnThematicTogglePressed();
    void OpenSettings();
};

}  // namespace services
