/*
 * Fits the canvas scaler beside it to the screen's shape, using a 4:3 reference that is 1080 by
 * 1440 when upright and 1440 by 1080 otherwise; without a scaler it does nothing.
 */
#include "services/parents/CanvasAdjuster.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/CanvasScaler.h"

namespace services {

ENGINE_REGISTER(CanvasAdjuster, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.CanvasAdjuster") {
    t.Base<toolkit::Adjuster>();
}

void CanvasAdjuster::UpdateLayout() {
    auto scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    scaler->SetMatchWidthOrHeight(IsHorizontalPhone() ? 0.0f : 1.0f);
    scaler->SetReferenceResolution(IsVertical() ? engine::Vector2{1080, 1440} : engine::Vector2{1440, 1080});
}

}  // namespace services
