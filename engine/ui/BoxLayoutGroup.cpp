/*
 * Measures a row or column of children and then places them, one axis at a time. CalcAlongAxis
 * sums the children's sizes into the group's minimum, preferred and flexible totals;
 * SetChildrenAlongAxis reads those totals back to share out the real size, so an axis must be
 * calculated before it is set. Both take each child's numbers from ChildSizes and apply scale and
 * spacing alike, which keeps the placement in step with the totals.
 */
#include "engine/ui/BoxLayoutGroup.h"

#include <algorithm>

#include "engine/scene/Reflection.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// vertical and spacing are bound to their accessors, so writing them runs the unchanged check and
// SetDirty. The others are bound straight to the members.
ENGINE_REGISTER(BoxLayoutGroup, "Engine.UI.BoxLayoutGroup") {
    t.Base<LayoutGroup>();
    t.Property("vertical", &BoxLayoutGroup::IsVertical, &BoxLayoutGroup::SetVertical);
    t.Property("spacing", &BoxLayoutGroup::Spacing, &BoxLayoutGroup::SetSpacing);
    t.Field("childForceExpandWidth", &BoxLayoutGroup::forceExpandWidth_);
    t.Field("childForceExpandHeight", &BoxLayoutGroup::forceExpandHeight_);
    t.Field("childControlWidth", &BoxLayoutGroup::controlWidth_);
    t.Field("childControlHeight", &BoxLayoutGroup::controlHeight_);
    t.Field("childScaleWidth", &BoxLayoutGroup::scaleWidth_);
    t.Field("childScaleHeight", &BoxLayoutGroup::scaleHeight_);
    t.Field("reverseArrangement", &BoxLayoutGroup::reverse_);
}

ENGINE_REGISTER(HorizontalLayoutGroup, "Engine.UI.HorizontalLayoutGroup") { t.Base<BoxLayoutGroup>(); }
ENGINE_REGISTER(VerticalLayoutGroup, "Engine.UI.VerticalLayoutGroup") { t.Base<BoxLayoutGroup>(); }

void BoxLayoutGroup::SetVertical(bool vertical) {
    if (vertical == vertical_) return;
    vertical_ = vertical;
    SetDirty();
}

void BoxLayoutGroup::SetSpacing(float spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    SetDirty();
}

// Marks the layout dirty even when nothing changes, unlike SetSpacing.
void BoxLayoutGroup::SetChildForceExpand(bool width, bool height) {
    forceExpandWidth_ = width;
    forceExpandHeight_ = height;
    SetDirty();
}

void BoxLayoutGroup::SetChildControl(bool width, bool height) {
    controlWidth_ = width;
    controlHeight_ = height;
    SetDirty();
}

void BoxLayoutGroup::SetChildScale(bool width, bool height) {
    scaleWidth_ = width;
    scaleHeight_ = height;
    SetDirty();
}

void BoxLayoutGroup::SetReverseArrangement(bool on) {
    reverse_ = on;
    SetDirty();
}

void BoxLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}

void BoxLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1); }
void BoxLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0); }
void BoxLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1); }

void BoxLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const {
    bool control = axis == 0 ? controlWidth_ : controlHeight_;
    bool expand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
    Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    if (!control) {
        min = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        min = Layout::MinSize(child, a);
        preferred = Layout::PreferredSize(child, a);
        flexible = Layout::FlexibleSize(child, a);
    }
    // Applies to uncontrolled children too: one 50 wide reports 50, 50 and 1, so its cell can grow
    // though it does not. A flexible size of 2 stays 2.
    if (expand) flexible = std::max(flexible, 1.0f);
}

void BoxLayoutGroup::CalcAlongAxis(int axis) {
    float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
    bool useScale = axis == 0 ? scaleWidth_ : scaleHeight_;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True on the axis across the arrangement: for a column (vertical_ true) that is axis 0, for a
    // row axis 1. There the largest child decides; on the other axis sizes add up.
    bool alongOther = vertical_ != (axis == 1);
    for (RectTransform* child : children_) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (useScale) {
            float s = axis == 0 ? child->transform().LocalScale().x : child->transform().LocalScale().y;
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOther) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after every child, so the last one comes off; with no children none
    // was added. Padding 10, spacing 5 and children of 40 and 60 give 10 + 45 + 65 - 5 = 115.
    if (!alongOther && !children_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps the difference that SetChildrenAlongAxis divides by from being negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void BoxLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* own = OwnRect();
    if (!own) return;
    float size = axis == 0 ? own->Size().x : own->Size().y;
    bool control = axis == 0 ? controlWidth_ : controlHeight_;
    bool useScale = axis == 0 ? scaleWidth_ : scaleHeight_;
    float alignment = AlignmentOnAxis(axis);
    bool alongOther = vertical_ != (axis == 1);
    size_t n = children_.size();
    auto childAt = [&](size_t i) { return children_[reverse_ ? n - 1 - i : i]; };
    auto scaleOf = [&](RectTransform& c) {
        if (!useScale) return 1.0f;
        return axis == 0 ? c.transform().LocalScale().x : c.transform().LocalScale().y;
    };
    auto sizeDelta = [&](RectTransform& c) { return axis == 0 ? c.SizeDelta().x : c.SizeDelta().y; };

    if (alongOther) {
        float inner = size - (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
        for (size_t i = 0; i < n; ++i) {
            RectTransform& child = *childAt(i);
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            float scale = scaleOf(child);
            // With size 200 and inner 180, a child of minimum 50 and preferred 80 gets 80, or 180
            // if it is flexible. The inner max calls keep the upper bound at or above min, as
            // std::clamp requires.
            float required = std::clamp(inner, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            float start = StartOffset(axis, required * scale);
            if (control) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                // An uncontrolled child keeps its size and is shifted within its cell: 60 in a
                // cell of 100 at alignment 0.5 moves by 20.
                float offsetInCell = (required - sizeDelta(child)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, -1, scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding_.left : padding_.top;
    float flexibleMultiplier = 0;
    float surplus = size - TotalPreferred(axis);
    // Spare room goes to flexible children: 60 over a total of 3 gives 20 per unit. If none is
    // flexible, the whole block is aligned instead, its padding taken off because the preferred
    // total includes it.
    if (surplus > 0) {
        if (TotalFlexible(axis) == 0)
            pos = StartOffset(axis, TotalPreferred(axis) - (axis == 0 ? padding_.Horizontal() : padding_.Vertical()));
        else if (TotalFlexible(axis) > 0)
            flexibleMultiplier = surplus / TotalFlexible(axis);
    }
    // Between the totals, children grow from minimum to preferred together: totals 100 and 200
    // with size 150 give 0.5, so a child of 40 to 80 gets 60. Equal totals leave 0 and avoid
    // dividing by zero.
    float minMaxLerp = 0;
    if (TotalMin(axis) != TotalPreferred(axis))
        minMaxLerp = std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        RectTransform& child = *childAt(i);
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        float scale = scaleOf(child);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - sizeDelta(child)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, -1, scale);
        }
        // Advances by the scaled size, matching the scaled sums: 50 at scale 2 with spacing 5
        // moves on by 105.
        pos += childSize * scale + spacing_;
    }
}

}  // namespace engine
