/*
 * Tells a tap from a drag by the straight distance between press and release, and raises the wired
 * handler for a tap.
 */
#include "frame/mainmenu/ClickCollider.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "frame/mainmenu/FloatText.h"

namespace frame::MainMenu {

ENGINE_REGISTER(ClickCollider, "WendaKolp.Structure.MainMenu.ClickCollider") {
    t.Field("_clickHandler", &ClickCollider::_clickHandler);
}

void ClickCollider::OnPointerDown(const engine::PointerEvent& e) { _startClickPosition = e.position; }

void ClickCollider::OnPointerUp(const engine::PointerEvent& e) {
    // The path between does not count. A press at (10, 10) released at (70, 90) gives exactly 100,
    // which is no longer a tap.
    float d = (e.position - _startClickPosition).Length();
    engine::Log::Message("!!!! " + FloatText(d));
    if (d < kMaxTapDistance) _clickHandler.Invoke();
}

// The release decides; a click adds nothing.
void ClickCollider::OnPointerClick(const engine::PointerEvent&) {}

}  // namespace frame::MainMenu
