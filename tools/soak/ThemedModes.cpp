/*
 * Moves the game between its default and alternative saves and checks that places hold across the
 * change. Themed here means that the save service reports the default save as not active.
 * ModeLayouts keeps one place map per mode: Left stores it, Check compares a later map against it,
 * and Forget drops both along with the authored places.
 */
#include "tools/soak/ThemedModes.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/scene/Templates.h"
#include "frame/services/AllServices.h"
#include "frame/services/ISaveService.h"
#include "frame/services/ThematicMode.h"
#include "frame/services/ThemeService.h"
#include "objects/CharacterSave.h"
#include "objects/ItemSave.h"
#include "services/parents/ForParentsSettings.h"
#include "services/parents/SettingsController.h"
#include "world/ThemeDisabler.h"

namespace soak {

namespace {

std::shared_ptr<frame::ISaveService> Saves() { return frame::AllServices::Container().Single<frame::ISaveService>(); }

// The parents' settings page as the parents' area makes it, its toggle pressed once.
void PressSettingsToggle() {
    engine::Object page = engine::Templates::Instantiate("ForParents/Pages/Settings");
    if (!page) return;
    if (auto controller = page.GetComponent<services::SettingsController>()) {
        auto settings = std::make_shared<services::ForParentsSettings>();
        settings->HasThematicModeToggle = true;
        controller->SetUpPage(settings);
        if (controller->_thematicModeToggle) controller->_thematicModeToggle->Press();
    }
    engine::Object::Destroy(page);
}

}  // namespace

bool ThemedRecordsActive() {
    auto saves = Saves();
    return saves && !saves->IsDefaultSaveActive();
}

// True means only that a save service was found, not that the mode now matches the request.
bool SwitchThemedMode(ModeSwitch path, bool on) {
    if (!Saves()) return false;
    switch (path) {
        case ModeSwitch::SettingsToggle:
            // A press carries no target value, so it is made only when the current mode differs
            // from the wanted one.
            if (frame::ThematicMode::IsThematicModeEnabled() != on) PressSettingsToggle();
            break;
        case ModeSwitch::StoredChoice: frame::ThematicMode::SaveChoice(on); break;
        case ModeSwitch::Disabler: {
            engine::Object holder = engine::Object::Create("Theme Disabler");
            holder.AddComponent<world::ThemeDisabler>();
            engine::Object::Destroy(holder);
            break;
        }
    }
    return true;
}

void ForgetBothModes() {
    auto saves = Saves();
    if (!saves) return;
    // Must be read before the loads below change the active save; a themed start then goes
    // alternative, default, alternative.
    const bool themed = !saves->IsDefaultSaveActive();
    saves->LoadAlternativeSaves();
    objects::ItemSave::ItemDataTable()->clear();
    objects::CharacterSave::CharacterDataTable()->clear();
    saves->LoadDefaultSaves();
    objects::ItemSave::ItemDataTable()->clear();
    objects::CharacterSave::CharacterDataTable()->clear();
    if (themed) saves->LoadAlternativeSaves();
}

void ModeLayouts::Forget() {
    authored_.clear();
    for (int i = 0; i < 2; ++i) left_[i].clear(), seen_[i] = false;
}

void ModeLayouts::Left(bool themed, const PlaceMap& places) {
    // The bool is the index: false is slot 0, true is slot 1, and a repeat call overwrites that
    // slot.
    left_[themed] = places;
    seen_[themed] = true;
}

std::vector<std::string> ModeLayouts::Check(bool themed, const PlaceMap& now) const {
    if (seen_[themed]) return Differences(left_[themed], now);
    // A first visit: what both modes share stands as authored; the mode's own content is new.
    PlaceMap shared, expected;
    // With authored keys A and B and current keys A and C, both maps hold just A, so only A's
    // place is compared.
    for (const auto& [key, place] : now)
        if (authored_.count(key)) shared[key] = place;
    for (const auto& [key, place] : authored_)
        if (now.count(key)) expected[key] = place;
    return Differences(expected, shared);
}

}  // namespace soak
