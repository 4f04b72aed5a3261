/*
 * Switches the footer between a centred stack and a row whose parts are pushed to the outer edges.
 * Both forms write the same properties, so changing back leaves nothing behind from the other.
 */
#include "services/parents/layout/FooterAdjuster.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "services/parents/layout/LayoutTweaks.h"
#include "toolkit/ui/AdaptiveLayoutGroup.h"

namespace services {

using engine::TextAnchor;

ENGINE_REGISTER(FooterAdjuster, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.FooterAdjuster") {
    t.Base<toolkit::Adjuster>();
    t.Field("_leftContainer", &FooterAdjuster::_leftContainer);
    t.Field("_rightContainer", &FooterAdjuster::_rightContainer);
}

void FooterAdjuster::UpdateLayout() {
    const bool stacked = IsVerticalPhone();
    if (auto group = object().GetComponent<toolkit::AdaptiveLayoutGroup>()) group->SetIsVertical(stacked);
    layout::SetAlignment(_rightContainer, stacked ? TextAnchor::MiddleCenter : TextAnchor::MiddleRight);
    // The 40 below the left part separates it from the right part when stacked, and goes back to 0
    // in the row.
    layout::SetBottom(_leftContainer, stacked ? 40 : 0);
    layout::SetAlignment(_leftContainer, stacked ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft);
}

}  // namespace services
