#pragma once
#include <string>
#include <vector>

#include "tools/soak/ItemPlaces.h"

namespace soak {

// The ways a player switches the themed mode: the parents' settings toggle, the stored choice
// (as the offer popup answers it, the theme service follows), and a scene holding a ThemeDisabler
// (off only).
enum class ModeSwitch { SettingsToggle, StoredChoice, Disabler };

// Whether the rooms now read and write the themed mode's records.
bool ThemedRecordsActive();
// Switches the themed mode on or off by one path; false when the game has no save service.
bool SwitchThemedMode(ModeSwitch path, bool on);
// The records of both modes forgotten, as on a new install.
void ForgetBothModes();

// What each mode left at the end of its last visit. A visit in a mode must find what that mode
// left, never what the other one did; a mode's first visit finds the room as authored.
class ModeLayouts {
public:
    void Forget();
    void Authored(const PlaceMap& places) { authored_ = places; }
    void Left(bool themed, const PlaceMap& places);
    // The lines where the visit now opened in this mode differs from what it must find.
    std::vector<std::string> Check(bool themed, const PlaceMap& now) const;

private:
    PlaceMap authored_;
    PlaceMap left_[2];
    bool seen_[2] = {false, false};
};

}  // namespace soak
