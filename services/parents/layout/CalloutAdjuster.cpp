/*
 * Switches a callout between its stacked and side-by-side forms. One flag, taken from
 * IsVerticalPhone, picks each value, and both forms write the same set of properties, so a later
 * UpdateLayout fully replaces what the former one set.
 */
#include "services/parents/layout/CalloutAdjuster.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "services/parents/layout/LayoutTweaks.h"
#include "toolkit/ui/AdaptiveLayoutGroup.h"

namespace services {

using engine::TextAnchor;

ENGINE_REGISTER(CalloutAdjuster, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.CalloutAdjuster") {
    t.Base<toolkit::Adjuster>();
    t.Field("_leftContainer", &CalloutAdjuster::_leftContainer);
    t.Field("_leftHeading", &CalloutAdjuster::_leftHeading);
    t.Field("_leftParagraph", &CalloutAdjuster::_leftParagraph);
    t.Field("_rightContainer", &CalloutAdjuster::_rightContainer);
}

void CalloutAdjuster::UpdateLayout() {
    const bool stacked = IsVerticalPhone();
    if (auto group = object().GetComponent<toolkit::AdaptiveLayoutGroup>()) group->SetIsVertical(stacked);
    layout::SetAlignment(_rightContainer, stacked ? TextAnchor::MiddleCenter : TextAnchor::MiddleRight);
    // The gap of 16 above the lower part is needed only when stacked; writing 0 otherwise takes it
    // away again.
    layout::SetTop(_rightContainer, stacked ? 16 : 0);
    layout::SetAlignment(_leftContainer, stacked ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft);
    // Heading and paragraph stay anchored to the top in both forms; just the horizontal side
    // changes.
    layout::SetAlignment(_leftHeading, stacked ? TextAnchor::UpperCenter : TextAnchor::UpperLeft);
    layout::SetAlignment(_leftParagraph, stacked ? TextAnchor::UpperCenter : TextAnchor::UpperLeft);
}

}  // namespace services
