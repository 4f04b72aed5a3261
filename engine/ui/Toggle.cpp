/*
 * Switches on/off elements and keeps the toggles of a group exclusive. Clicks and both public
 * setters end in Set, which may refuse the change, then stores it, updates the checkmark, lets the
 * group turn the others off and lastly raises the event. The group works back through Set on its
 * members, lifting its switch-off rule while it loops.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ENGINE_REGISTER(Toggle, "Engine.UI.Toggle") {
    t.Base<Selectable>();
    t.Field("isOn", &Toggle::on_);
    t.Field("graphic", &Toggle::checkmark_);
    t.Property("group", &Toggle::Group, &Toggle::SetGroup);
    t.Field("onValueChanged", &Toggle::onValueChanged_);
}

ENGINE_REGISTER(ToggleGroup, "Engine.UI.ToggleGroup") { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Add ignores a toggle it already holds, so enabling again is harmless.
    if (auto* g = group_.Get()) g->Add(this);
    ShowCheckmark();
}

void Toggle::OnDestroy() {
    if (auto* g = group_.Get()) g->Remove(this);
}

void Toggle::SetCheckmark(Ref<Graphic> graphic) {
    checkmark_ = graphic;
    ShowCheckmark();
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    if (auto* old = group_.Get()) old->Remove(this);
    group_ = group;
    if (auto* g = group_.Get()) {
        g->Add(this);
        // Joining while on turns the others off without raising their events.
        if (on_) g->NotifyOn(this, false);
    }
}

void Toggle::ShowCheckmark() {
    if (auto* g = checkmark_.Get()) g->SetTint({1, 1, 1, on_ ? 1.0f : 0.0f});
}

void Toggle::Set(bool on, bool notify) {
    if (on == on_) return;
    ToggleGroup* group = group_.Get();
    // The last one on in a group that allows none off stays on.
    if (!on && group && !group->AllowSwitchOff() && group->AnyTogglesOn() && IsActiveAndEnabled()) {
        int others = 0;
        for (auto& t : group->ActiveToggles())
            if (t.Get() != this) ++others;
        if (others == 0) return;
    }
    // Stored before the group is told, so the others report first: with A on, turning B on raises
    // A's false, then B's true.
    on_ = on;
    ShowCheckmark();
    if (on && group) group->NotifyOn(this, notify);
    if (notify) onValueChanged_.Invoke(on_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!on_);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& t : toggles_)
        if (t && t->IsOn()) return true;
    return false;
}

// Active means on here; a disabled member counts too.
std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> out;
    for (auto& t : toggles_)
        if (t && t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allow = allowSwitchOff_;
    // With the rule in force, the last one on would refuse to go off.
    allowSwitchOff_ = true;
    // Event handlers may add or remove members, so the loop walks a copy.
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t) t->Set(false, notify);
    allowSwitchOff_ = allow;
}

void ToggleGroup::Add(Toggle* toggle) {
    for (auto& t : toggles_)
        if (t.Get() == toggle) return;
    toggles_.push_back(Ref<Toggle>(toggle));
}

void ToggleGroup::Remove(Toggle* toggle) {
    // References to toggles that are gone are dropped on the way.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyOn(Toggle* toggle, bool notify) {
    bool allow = allowSwitchOff_;
    allowSwitchOff_ = true;
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t && t.Get() != toggle && t->IsOn()) t->Set(false, notify);
    allowSwitchOff_ = allow;
}

}  // namespace engine
