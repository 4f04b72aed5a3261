/*
 * Shows press, hover, selection and interactability as a tint on a target graphic. Event handlers
 * set flags and call ApplyTint, which takes the one winning state from CurrentState and writes its
 * colour only when the shown state is out of date. LateUpdate checks again because the groups
 * above can change interactability without calling this component.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(ColorBlock, "Engine.UI.ColorBlock") {
    t.Field("normal", &ColorBlock::normal);
    t.Field("highlighted", &ColorBlock::highlighted);
    t.Field("pressed", &ColorBlock::pressed);
    t.Field("selected", &ColorBlock::selected);
    t.Field("disabled", &ColorBlock::disabled);
}

ENGINE_REGISTER(Selectable, "Engine.UI.Selectable") {
    t.Field("interactable", &Selectable::interactable_);
    t.Field("targetGraphic", &Selectable::target_);
    t.Field("colors", &Selectable::colors_);
}

void Selectable::OnCreate() {
    if (!target_) target_ = object().GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    pressed_ = hovered_ = false;
    if (auto* g = target_.Get()) g->SetTint(Color::White());
    // The graphic no longer carries the state's colour, so the next ApplyTint must write even if
    // the state is the same.
    tintApplied_ = false;
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Otherwise the old press would show again once interaction is allowed.
    if (!on) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    auto rect = RectTransform::Of(object());
    return !rect || rect->GroupsInteractable();
}

void Selectable::SetTargetGraphic(Ref<Graphic> graphic) {
    if (auto* old = target_.Get()) old->SetTint(Color::White());
    target_ = graphic;
    tintApplied_ = false;
    ApplyTint();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    // The state may be unchanged while its colour is not, so the shortcut in ApplyTint has to be
    // bypassed.
    tintApplied_ = false;
    ApplyTint();
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    // The order sets priority. A press also asks for selection, so Pressed is tested before
    // Selected, and a selected element shows no highlight.
    if (pressed_) return State::Pressed;
    if (selected_) return State::Selected;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTint() {
    State s = CurrentState();
    if (tintApplied_ && s == shown_) return;
    Graphic* g = target_.Get();
    // Leaving before the state is recorded means the tint is still applied once a graphic is
    // there.
    if (!g) return;
    shown_ = s;
    tintApplied_ = true;
    switch (s) {
        case State::Normal: g->SetTint(colors_.normal); break;
        case State::Highlighted: g->SetTint(colors_.highlighted); break;
        case State::Pressed: g->SetTint(colors_.pressed); break;
        case State::Selected: g->SetTint(colors_.selected); break;
        case State::Disabled: g->SetTint(colors_.disabled); break;
    }
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    if (auto system = EventSystem::Current()) system->SetSelected(object());
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    hovered_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    hovered_ = false;
    ApplyTint();
}

void Selectable::OnSelect() {
    selected_ = true;
    ApplyTint();
}

void Selectable::OnDeselect() {
    selected_ = false;
    ApplyTint();
}

}  // namespace engine
