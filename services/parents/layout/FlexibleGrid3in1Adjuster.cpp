/*
 * Sizes the cells of a grid so that one to three columns fill the parent's width. Start measures
 * the parent's side paddings once, and each UpdateLayout then picks the column count from the
 * screen and computes the cell size from the current widths and child heights.
 */
#include "services/parents/layout/FlexibleGrid3in1Adjuster.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "services/parents/layout/LayoutTweaks.h"
#include "toolkit/screen/ScreenUtils.h"

namespace services {

ENGINE_REGISTER(FlexibleGrid3in1Adjuster, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.FlexibleGrid3in1Adjuster") {
    t.Base<toolkit::Adjuster>();
    t.Field("_paddings", &FlexibleGrid3in1Adjuster::_paddings);
}

int FlexibleGrid3in1Adjuster::Columns(float aspectRatio, bool upright) {
    if (upright && aspectRatio > 2.5f) return 1;
    if (upright && aspectRatio > 1.7f) return 2;
    return 3;
}

void FlexibleGrid3in1Adjuster::Start() {
    engine::Transform parent = transform().Parent();
    // Without a layout group on the parent the authored _paddings value stays in use.
    if (parent && parent.object().GetComponent<engine::LayoutGroup>()) _paddings = layout::HorizontalPaddingOf(parent);
}

void FlexibleGrid3in1Adjuster::UpdateLayout() {
    auto grid = object().GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    const bool upright = engine::Screen::Width() < engine::Screen::Height();
    const int columns = Columns(toolkit::ScreenUtils::ScreenUtils::GetAspectRatio(), upright);
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(columns);
    auto parent = layout::RectOf(transform().Parent());
    if (!parent) return;
    // Only the gaps between columns count, one fewer than the columns: a parent of 1000 with
    // paddings 40, spacing 30 and 3 columns gives (1000 - 40 - 60) / 3 = 300.
    const float width = (parent->Width() - _paddings - grid->Spacing().x * (columns - 1)) / columns;
    // All cells share one size, so the tallest child sets the height; a grid without children gets
    // 0.
    float height = 0;
    for (engine::Transform child : transform().Children())
        if (auto rect = layout::RectOf(child)) height = std::max(height, rect->Height());
    grid->SetCellSize({width, height});
}

}  // namespace services
