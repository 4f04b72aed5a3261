/*
 * Rearranges two columns by changing the group's direction, the sibling order and some paddings.
 * The top and bottom references decide the order when stacked, the left and right ones when side
 * by side, so a column may come first in one form and last in the other.
 */
#include "services/parents/layout/ColumnAdjuster.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "services/parents/layout/LayoutTweaks.h"
#include "toolkit/ui/AdaptiveLayoutGroup.h"

namespace services {

ENGINE_REGISTER(ColumnAdjuster, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.ColumnAdjuster") {
    t.Base<toolkit::Adjuster>();
    t.Field("_topContainer", &ColumnAdjuster::_topContainer);
    t.Field("_bottomContainer", &ColumnAdjuster::_bottomContainer);
    t.Field("_leftContainer", &ColumnAdjuster::_leftContainer);
    t.Field("_rightContainer", &ColumnAdjuster::_rightContainer);
}

void ColumnAdjuster::UpdateLayout() {
    auto own = object().GetComponent<toolkit::AdaptiveLayoutGroup>();
    if (IsVerticalPhone()) {
        if (own) own->SetIsVertical(true);
        layout::SetBottom(own, 60);
        // The group lays out its children in sibling order, so moving these two to the ends puts
        // other children between them.
        if (_topContainer) _topContainer->transform().SetAsFirstSibling();
        if (_bottomContainer) _bottomContainer->transform().SetAsLastSibling();
        layout::SetPadding(_bottomContainer, {0, 0, 32, 0});
        return;
    }
    if (own) own->SetIsVertical(false);
    layout::SetBottom(own, 32);
    if (_leftContainer) _leftContainer->transform().SetAsFirstSibling();
    if (_rightContainer) _rightContainer->transform().SetAsLastSibling();
    // The right column is also the lower one here, so its left side gets the gap of 21 between the
    // columns.
    if (_rightContainer && _rightContainer == _bottomContainer) {
        engine::Padding padding = _rightContainer->GetPadding();
        padding.left = 21;
        _rightContainer->SetPadding(padding);
    }
    // In the mirrored case, where the lower column stands on the left, the right column gets 21 on
    // its outer side instead. Its other sides keep their values.
    if (_leftContainer && _leftContainer == _bottomContainer && _rightContainer) {
        engine::Padding padding = _rightContainer->GetPadding();
        padding.right = 21;
        _rightContainer->SetPadding(padding);
    }
}

}  // namespace services
