/*
 * Keeps the themed-mode choice in the player preferences. A write stores first and then raises
 * Changed, so a listener that reads back gets the new value.
 */
#include "frame/services/ThematicMode.h"

#include "frame/storage/AppPlayerPrefs.h"

namespace frame {

namespace {
// The default of -1 makes a key never written read the same as a deleted choice.
int Read() { return AppPlayerPrefs::GetInt(AppSection::Core, AppStorageKey::ThematicMode, -1); }
void Write(int v) {
    AppPlayerPrefs::SetInt(AppSection::Core, AppStorageKey::ThematicMode, v);
    // Raised even when the stored value did not change.
    ThematicMode::Changed().Invoke();
}
}  // namespace

engine::Event<>& ThematicMode::Changed() {
    static engine::Event<> event;
    return event;
}

void ThematicMode::EnableThematicMode() { Write(1); }
void ThematicMode::DisableThematicMode() { Write(0); }
void ThematicMode::DeleteChoice() { Write(-1); }
bool ThematicMode::IsThematicModeEnabled() { return Read() == 1; }
bool ThematicMode::HasChoice() { return Read() != -1; }
void ThematicMode::SaveChoice(bool enabled) { Write(enabled ? 1 : 0); }

}  // namespace frame
