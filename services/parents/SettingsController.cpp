/*
 * Links the switches of the settings page with the stored preferences and the running sound and
 * theme. SetUpPage goes from storage to screen: it turns switches off to match the stored values,
 * then shows or hides rows as the settings ask. The press handlers go the other way, reading the
 * switch, applying the value at once where it concerns sound, and storing it for the next set-up.
 * Both directions share one convention: a pressed switch means off.
 */
#include "services/parents/SettingsController.h"

#include "engine/audio/Sounds.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"
#include "frame/audio/BackgroundMusic.h"
#include "frame/audio/StoredVolume.h"
#include "frame/services/ThemeService.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "services/parents/ForParentsSettings.h"
#include "toolkit/platform/MyNativeBindings.h"
#include "toolkit/ui/Switcher.h"

namespace services {

using frame::AppPlayerPrefs;
using frame::AppSection;
using frame::AppStorageKey;

namespace {

// A missing button counts as not pressed, which the handlers read as the setting being on.
bool Pressed(const engine::Ref<toolkit::StateButton>& button) { return button && button->IsPressedState(); }

// Turns the switch to its off look through its own Switcher, knob included.
void ShowOff(const engine::Ref<toolkit::StateButton>& button) {
    // ChangeState takes no target state, so this relies on the switch still having its on look
    // when called.
    if (!button) return;
    if (auto switcher = button->GetComponent<toolkit::Switcher>()) switcher->ChangeState();
    else button->ChangeState();
}

void ShowRow(const engine::Ref<toolkit::StateButton>& button, bool shown) {
    if (!button) return;
    // The row is the button's direct parent, so the button has to stay an immediate child of what
    // should vanish with it.
    if (auto row = button->transform().Parent()) row.object().SetActive(shown);
}

// Takes the handle by value; an unset one is skipped, so a page may leave out a label.
void Show(engine::Object object, bool shown) {
    if (object) object.SetActive(shown);
}

}  // namespace

ENGINE_REGISTER(SettingsController, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.Pages.SettingsController") {
    t.Base<PageSetup>();
    t.Field("_musicLabel", &SettingsController::_musicLabel);
    t.Field("_musicSwitcher", &SettingsController::_musicSwitcher);
    t.Field("_sfxLabel", &SettingsController::_sfxLabel);
    t.Field("_sfxSwitcher", &SettingsController::_sfxSwitcher);
    t.Field("_orientationLabel", &SettingsController::_orientationLabel);
    t.Field("_orientationButtons", &SettingsController::_orientationButtons);
    t.Field("_thematicModeLabel", &SettingsController::_thematicModeLabel);
    t.Field("_thematicModeToggle", &SettingsController::_thematicModeToggle);
    t.Method("OnMusicSwitchPressed", &SettingsController::OnMusicSwitchPressed);
    t.Method("OnSFXSwitchPressed", &SettingsController::OnSFXSwitchPressed);
    t.Method("OnThematicTogglePressed", &SettingsController::OnThematicTogglePressed);
    t.Method("OpenSettings", &SettingsController::OpenSettings);
}

engine::Event<>& SettingsController::OnThematicToggleSwitchedAction() {
    return frame::ThemeService::ThematicToggleSwitched();
}

// The base set-up runs first, then the stored states, then the visibility of the rows. The
// switches depend on storage alone, so they are already right when the settings turn out to be
// missing.
void SettingsController::SetUpPage(std::shared_ptr<ForParentsSettings> settings) {
    PageSetup::SetUpPage(settings);
    // Read as the start-up applies them, so the switches show what is heard.
    if (frame::StoredVolume(AppStorageKey::MusicVolume) == 0.0f) ShowOff(_musicSwitcher);
    if (frame::StoredVolume(AppStorageKey::SfxVolume) == 0.0f) ShowOff(_sfxSwitcher);
    // Just a stored 1 leaves the switch on. The default of -1 makes a choice never stored look
    // off, the same as a stored 0.
    if (AppPlayerPrefs::GetInt(AppSection::Core, AppStorageKey::ThematicMode, -1) != 1) ShowOff(_thematicModeToggle);
    if (!settings) {
        engine::Log::Warning("SettingsController: no settings; every row stays as authored");
        return;
    }
    Show(_musicLabel, settings->HasMusicSwitch);
    ShowRow(_musicSwitcher, settings->HasMusicSwitch);
    Show(_sfxLabel, settings->HasSFXSwitch);
    ShowRow(_sfxSwitcher, settings->HasSFXSwitch);
    Show(_orientationLabel, settings->HasOrientationButtons);
    Show(_orientationButtons, settings->HasOrientationButtons);
    if (_thematicModeLabel) {
        // The text sits on the first child of the label object, not on the object itself. A
        // missing child or Label leaves the authored text in place.
        if (auto text = _thematicModeLabel.transform().GetChild(0)) {
            if (auto label = text.object().GetComponent<engine::Label>()) label->SetText(settings->GetThematicToggleLabel());
        }
    }
    Show(_thematicModeLabel, settings->HasThematicModeToggle);
    ShowRow(_thematicModeToggle, settings->HasThematicModeToggle);
}

// Runs after the switch has changed, so the state read here is the new one: pressed gives volume 0
// and mutes the background music, released gives 1 and unmutes it.
void SettingsController::OnMusicSwitchPressed() {
    const bool pressed = Pressed(_musicSwitcher);
    const float volume = pressed ? 0.0f : 1.0f;
    engine::Sounds::SetMusicVolume(volume);
    frame::BackgroundMusic::MuteBackgroundMusic(pressed);
    // SetUpPage compares this value with exactly 0 to choose the look of the switch.
    AppPlayerPrefs::SetFloat(AppSection::Core, AppStorageKey::MusicVolume, volume);
}

void SettingsController::OnSFXSwitchPressed() {
    const float volume = Pressed(_sfxSwitcher) ? 0.0f : 1.0f;
    // One switch governs both game sounds and interface sounds, and a single stored value stands
    // for the two.
    engine::Sounds::SetSoundVolume(volume);
    engine::Sounds::SetInterfaceVolume(volume);
    AppPlayerPrefs::SetFloat(AppSection::Core, AppStorageKey::SfxVolume, volume);
}

void SettingsController::OnThematicTogglePressed() {
    // Stored before the event is raised, so a listener that reads the preference gets the new
    // choice. Pressed stores 0, released stores 1.
    AppPlayerPrefs::SetInt(AppSection::Core, AppStorageKey::ThematicMode, Pressed(_thematicModeToggle) ? 0 : 1);
    auto& switched = OnThematicToggleSwitchedAction();
    if (!switched.Empty()) switched.Invoke();
}

void SettingsController::OpenSettings() { toolkit::MyNativeBindings::OpenNotificationIntent(); }

}  // namespace services
