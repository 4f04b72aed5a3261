/*
 * Keeps two orientation buttons in opposite states, starting from the stored orientation. Start
 * presses one of them, and Toggle relies on that when it changes both.
 */
#include "services/parents/OrientationToggleBehaviour.h"

#include "engine/scene/Reflection.h"
#include "frame/storage/AppPlayerPrefs.h"

namespace services {

ENGINE_REGISTER(OrientationToggleBehaviour, "WendaKolpUtils.WKToolkitUtilities.ForParents.OrientationToggleBehaviour") {
    t.Field("_buttonVertical", &OrientationToggleBehaviour::_buttonVertical);
    t.Field("_buttonHorizontal", &OrientationToggleBehaviour::_buttonHorizontal);
    t.Field("_orientationEvent", &OrientationToggleBehaviour::_orientationEvent);
    t.Method("Toggle", &OrientationToggleBehaviour::Toggle);
}

void OrientationToggleBehaviour::Start() {
    const std::string stored = frame::AppPlayerPrefs::GetString(frame::AppSection::Core, frame::AppStorageKey::Orientation, kHorizontal);
    // Any stored value other than "horizontal" presses the vertical button; with nothing stored,
    // the default presses the horizontal one.
    auto& pressed = stored == kHorizontal ? _buttonHorizontal : _buttonVertical;
    if (pressed) pressed->ChangeState();
}

void OrientationToggleBehaviour::Toggle(engine::Ref<toolkit::StateButton> button) {
    // Pressing the button already pressed must not swap the pair or raise the event.
    if (!button || button->IsPressedState()) return;
    if (_buttonVertical) _buttonVertical->ChangeState();
    if (_buttonHorizontal) _buttonHorizontal->ChangeState();
    if (_orientationEvent) _orientationEvent->Invoke();
}

}  // namespace services
