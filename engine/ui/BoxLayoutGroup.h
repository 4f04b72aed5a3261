#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column with spacing between them, optionally sized by the layout
// (child control) and stretched over the free space (force expand). The stacking axis can be
// switched at run time; switching marks the layout for rebuilding, setting the same value does
// nothing.
class BoxLayoutGroup : public LayoutGroup {
    ENGINE_REFLECT(BoxLayoutGroup);

public:
    bool IsVertical() const { return vertical_; }
    void SetVertical(bool vertical);
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return forceExpandWidth_; }
    bool ChildForceExpandHeight() const { return forceExpandHeight_; }
    void SetChildForceExpand(bool width, bool height);
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildControl(bool width, bool height);
    bool ChildScaleWidth() const { return scaleWidth_; }
    bool ChildScaleHeight() const { return scaleHeight_; }
    void SetChildScale(bool width, bool height);
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool on);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    explicit BoxLayoutGroup(bool vertical) : vertical_(vertical) {}
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

private:
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

    bool vertical_;
    float spacing_ = 0;
    bool forceExpandWidth_ = true, forceExpandHeight_ = true;
    bool controlWidth_ = false, controlHeight_ = false;
    bool scaleWidth_ = false, scaleHeight_ = false;
    bool reverse_ = false;
};

// A row; SetVertical(true) turns it into a column.
class HorizontalLayoutGroup : public BoxLayoutGroup {
    ENGINE_REFLECT(HorizontalLayoutGroup);

public:
    HorizontalLayoutGroup() : BoxLayoutGroup(false) {}
};

// A column; SetVertical(false) turns it into a row.
class VerticalLayoutGroup : public BoxLayoutGroup {
    ENGINE_REFLECT(VerticalLayoutGroup);

public:
    VerticalLayoutGroup() : BoxLayoutGroup(true) {}
};

}  // namespace engine
