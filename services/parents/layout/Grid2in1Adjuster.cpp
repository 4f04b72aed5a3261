/*
 * Fits a grid of one or two columns to its parent's width. UpdateLayout finds the width, refreshes
 * the paddings, chooses the column count and then derives the cell width, leaving the cell height
 * as it was.
 */
#include "services/parents/layout/Grid2in1Adjuster.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "services/parents/layout/LayoutTweaks.h"

namespace services {

ENGINE_REGISTER(Grid2in1Adjuster, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.Grid2in1Adjuster") {
    t.Base<toolkit::Adjuster>();
    t.Field("_idealCellSize", &Grid2in1Adjuster::_idealCellSize);
    t.Field("_paddings", &Grid2in1Adjuster::_paddings);
}

void Grid2in1Adjuster::UpdateLayout() {
    auto grid = object().GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    engine::Transform parent = transform().Parent();
    float width = 0;
    if (auto rect = layout::RectOf(parent)) {
        width = rect->Width();
    } else {
        engine::Log::Message(object().Name() + ": no parent rectangle, the screen width is used for [FlexibleGrid2in1]");
        width = static_cast<float>(engine::Screen::Width());
    }
    // Read again on each update, so changed parent paddings are followed; without a layout group
    // the last or authored value stays.
    if (parent && parent.object().GetComponent<engine::LayoutGroup>()) _paddings = layout::HorizontalPaddingOf(parent);
    // The full width is compared, before paddings and spacing come off: with an ideal cell of 400,
    // 799 gives 1 column and 800 gives 2.
    const int columns = width < 2 * _idealCellSize ? 1 : 2;
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(columns);
    grid->SetSpacing({grid->Spacing().x, kRowSpacing});
    // A width of 800 with paddings 40 and spacing 20 gives cells of (800 - 40 - 20) / 2 = 370, so
    // a cell can end up below the ideal size.
    const float cell = (width - _paddings - grid->Spacing().x * (columns - 1)) / columns;
    grid->SetCellSize({cell, grid->CellSize().y});
}

}  // namespace services
