#include "toolkit/ui/AdaptiveLayoutGroup.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

// The engine's box layout already places along the axis its vertical flag names, so the four
// layout passes are its own; the authored flag goes through the setter to reach them.
ENGINE_REGISTER(AdaptiveLayoutGroup, "WendaKolpUtils.WKToolkitUIElements.UIKit.AdaptiveLayoutGroup") {
    t.Base<engine::BoxLayoutGroup>();
    t.Property("_isVertical", &AdaptiveLayoutGroup::IsVertical, &AdaptiveLayoutGroup::SetIsVertical);
}

}  // namespace toolkit
