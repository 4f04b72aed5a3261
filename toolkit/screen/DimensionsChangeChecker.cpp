/*
 * Relays size changes of the object's own rectangle to a wired event, through a time gate.
 * Creation stores a subscription token, each notification passes the gate before the event fires,
 * and destruction uses the token to unsubscribe.
 */
#include "toolkit/screen/DimensionsChangeChecker.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace toolkit {

ENGINE_REGISTER(DimensionsChangeChecker, "WendaKolpUtils.WKToolkitUtilities.ScreenUtils.DimensionsChangeChecker") {
    t.Field("_onDimensionsChange", &DimensionsChangeChecker::_onDimensionsChange);
}

void DimensionsChangeChecker::OnCreate() {
    // The gate starts closed: with creation at 10.0 s, a change at 10.3 s is dropped and one at
    // 10.5 s passes.
    _lastScreenChangeCalculationTime = engine::Time::SinceStart();
    rect_ = engine::RectTransform::Of(object());
    if (!rect_) {
        engine::Log::Warning("DimensionsChangeChecker on " + object().Name() + " has no rectangle to watch");
        return;
    }
    auto self = engine::RefTo(this);
    sizeChanged_ = rect_->SizeChanged().Add([self] {
        if (self) self->OnRectTransformDimensionsChange();
    });
}

void DimensionsChangeChecker::OnDestroy() {
    // A token of 0 means creation found no rectangle, so there is nothing to remove.
    if (sizeChanged_ != 0 && rect_) rect_->SizeChanged().Remove(sizeChanged_);
    sizeChanged_ = 0;
}

void DimensionsChangeChecker::OnRectTransformDimensionsChange() {
    float now = engine::Time::SinceStart();
    if (now - _lastScreenChangeCalculationTime < s_timeBetweenScreenChangeCalculations) return;
    // Moved only by a reported change, so a long resize still reports at intervals.
    _lastScreenChangeCalculationTime = now;
    engine::Log::Message("Window dimensions changed to " + std::to_string(engine::Screen::Width()) + "x" +
                         std::to_string(engine::Screen::Height()));
    _onDimensionsChange.Invoke();
}

}  // namespace toolkit
