/*
 * Logs a pointer click that reaches the object and invokes _clickHandler, a registered field, so
 * the response to a click is set by data rather than here.
 */
#include "toolkit/animated/ClickCollider.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"

namespace toolkit::Engine {

ENGINE_REGISTER(ClickCollider, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.ClickCollider") {
    t.Field("_clickHandler", &ClickCollider::_clickHandler);
}

void ClickCollider::OnPointerClick(const engine::PointerEvent&) {
    engine::Log::Message("OnPointerClick --------------------------------------------------");
    _clickHandler.Invoke();
}

}  // namespace toolkit::Engine
