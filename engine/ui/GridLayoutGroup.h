#pragma once
#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled row by row (or column by column) from a start
// corner, as many per row as fit or a fixed number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
    ENGINE_REFLECT(GridLayoutGroup);

public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return cell_; }
    void SetCellSize(Vector2 size);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    Corner StartCorner() const { return corner_; }
    void SetStartCorner(Corner c);
    StartAxis GetStartAxis() const { return axis_; }
    void SetStartAxis(StartAxis a);
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c);
    int ConstraintCount() const { return count_; }
    void SetConstraintCount(int n);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCells(int axis);

    Vector2 cell_{100, 100};
    Vector2 spacing_;
    Corner corner_ = Corner::UpperLeft;
    StartAxis axis_ = StartAxis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int count_ = 2;
};

}  // namespace engine
