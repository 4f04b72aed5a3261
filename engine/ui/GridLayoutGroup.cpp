/*
 * Lays children out in equal cells in two passes. The input methods turn the child count and the
 * constraint into column and row counts, and report the space these take; SetCells then sizes the
 * children in the horizontal pass and places them on both axes in the vertical one. A flexible
 * grid derives its counts from the rectangle's current size, so the width must be settled before
 * the vertical input is calculated. The setters mark the layout dirty and leave the cells alone
 * until the next pass.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(GridLayoutGroup, "Engine.UI.GridLayoutGroup") {
    t.Base<LayoutGroup>();
    t.Property("cellSize", &GridLayoutGroup::CellSize, &GridLayoutGroup::SetCellSize);
    t.Property("spacing", &GridLayoutGroup::Spacing, &GridLayoutGroup::SetSpacing);
    t.Property("startCorner", &GridLayoutGroup::StartCorner, &GridLayoutGroup::SetStartCorner);
    t.Property("startAxis", &GridLayoutGroup::GetStartAxis, &GridLayoutGroup::SetStartAxis);
    t.Property("constraint", &GridLayoutGroup::GetConstraint, &GridLayoutGroup::SetConstraint);
    t.Property("constraintCount", &GridLayoutGroup::ConstraintCount, &GridLayoutGroup::SetConstraintCount);
}

void GridLayoutGroup::SetCellSize(Vector2 size) {
    // An unchanged size or spacing asks for no new layout; the corner, axis and constraint setters
    // mark it dirty regardless.
    if (size == cell_) return;
    cell_ = size;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
    corner_ = c;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(StartAxis a) {
    axis_ = a;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    constraint_ = c;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int n) {
    // At least 1, because the count is used as a divisor below.
    count_ = std::max(1, n);
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(children_.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up, with a small allowance so that float error cannot add a column to an exact
        // division: 7 children in 3 rows need 3 columns, 6 need 2.
        minColumns = preferredColumns = static_cast<int>(std::ceil(n / static_cast<float>(count_) - 0.001f));
    } else {
        // A flexible grid can shrink to one column and prefers a roughly square shape: 7 children
        // have a root of about 2.65, so 3 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    // Each column brings one gap and the last gap is taken off again: 3 columns of 100 with
    // spacing 10 and no padding give 330 - 10 = 320.
    SetLayoutInputForAxis(padding_.Horizontal() + (cell_.x + spacing_.x) * minColumns - spacing_.x,
                          padding_.Horizontal() + (cell_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(children_.size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(count_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = count_;
    } else {
        RectTransform* own = OwnRect();
        float width = own ? own->Size().x : 0;
        // Adding one spacing to the width makes up for the missing gap after the last cell: a
        // width of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 per row. At least one
        // cell goes in a row even when none fits.
        int perRow = std::max(1, static_cast<int>(std::floor((width - padding_.Horizontal() + spacing_.x + 0.001f) /
                                                             (cell_.x + spacing_.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(perRow)));
    }
    // Minimum and preferred height are the same, since the row count is already fixed by the width
    // or the constraint.
    float minSpace = padding_.Vertical() + (cell_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCells(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCells(1); }

void GridLayoutGroup::SetCells(int axis) {
    int n = static_cast<int>(children_.size());
    if (axis == 0) {
        // Sizes first; the positions need both axes and come with the vertical pass.
        for (RectTransform* child : children_) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cell_);
        }
        return;
    }
    RectTransform* own = OwnRect();
    if (!own) return;
    float width = own->Size().x, height = own->Size().y;
    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = count_;
        // Integer division rounded up: 7 children in 3 columns give 2 full rows and 1 more for the
        // remainder.
        if (n > cellsX) cellsY = n / cellsX + (n % cellsX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = count_;
        if (n > cellsY) cellsX = n / cellsY + (n % cellsY > 0 ? 1 : 0);
    } else {
        // A cell step of zero or less cannot divide the width, so the count is left unlimited and
        // the clamp below cuts it to the number of children.
        cellsX = cell_.x + spacing_.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((width - padding_.Horizontal() + spacing_.x + 0.001f) /
                                                               (cell_.x + spacing_.x))));
        cellsY = cell_.y + spacing_.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((height - padding_.Vertical() + spacing_.y + 0.001f) /
                                                               (cell_.y + spacing_.y))));
    }
    // Relies on the order of the Corner values: the remainder picks left or right, the quotient
    // upper or lower. LowerLeft is 2, so cornerX is 0 and cornerY is 1.
    int cornerX = static_cast<int>(corner_) % 2, cornerY = static_cast<int>(corner_) / 2;
    int perMain, actualX, actualY;
    if (axis_ == StartAxis::Horizontal) {
        perMain = cellsX;
        // Counts only the cells needed, so the block is aligned by its contents: 2 children where
        // 5 columns fit give actualX 2. For 7 children at 3 per row, (7 - 1) / 3 + 1 caps the rows
        // at 3.
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY = std::clamp(cellsY, 1, std::max(1, n == 0 ? 1 : (n - 1) / perMain + 1));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX = std::clamp(cellsX, 1, std::max(1, n == 0 ? 1 : (n - 1) / perMain + 1));
    }
    float requiredX = actualX * cell_.x + (actualX - 1) * spacing_.x;
    float requiredY = actualY * cell_.y + (actualY - 1) * spacing_.y;
    float startX = StartOffset(0, requiredX), startY = StartOffset(1, requiredY);
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (axis_ == StartAxis::Horizontal) {
            // The index runs along the start axis first: with 3 per row, child 4 lands at x 1, y
            // 1; filled by columns of 3 it would also be the second cell of the second column.
            x = i % perMain;
            y = i / perMain;
        } else {
            x = i / perMain;
            y = i % perMain;
        }
        // Mirrors the index for a right or lower start: in 3 columns, x 0 becomes 2 and x 1 stays.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& child = *children_[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, startX + (cell_.x + spacing_.x) * x, cell_.x);
        SetChildAlongAxis(child, 1, startY + (cell_.y + spacing_.y) * y, cell_.y);
    }
}

}  // namespace engine
