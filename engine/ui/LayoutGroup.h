#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

// The base of layouts that place their children: padding, child alignment, the active
// children that take part (not ignoring layout) and the sizes it reports to its own parent.
// Children it places are anchored to its top left corner.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
    ENGINE_REFLECT(LayoutGroup);

public:
    const Padding& GetPadding() const { return padding_; }
    void SetPadding(Padding padding);
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // The children of the last rebuild, in order.
    const std::vector<RectTransform*>& LaidOutChildren() const { return children_; }

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The next canvas pass rebuilds this layout.
    void SetDirty();
    RectTransform* OwnRect() const;
    float AlignmentOnAxis(int axis) const;
    // Where content of that size starts along axis, padding and alignment applied.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMin(int axis) const { return totalMin_[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
    // Places a child along axis at pos from the top or left edge; size < 0 keeps its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale = 1);

    Padding padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> children_;

private:
    Padding PaddingValue() const { return padding_; }
    void SetPaddingValue(Padding p) { SetPadding(p); }

    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

}  // namespace engine
