/*
 * Gives layout groups their shared parts: the list of children to place, alignment arithmetic, the
 * reported sizes and the placing of one child. A rebuild first refreshes the child list in the
 * horizontal input step, and later steps reuse that list. Changed settings mark the group's
 * rectangle, and the rebuild itself comes later.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Both go through setters, so a value written this way also marks the layout.
ENGINE_REGISTER(LayoutGroup, "Engine.UI.LayoutGroup") {
    t.Property("padding", &LayoutGroup::PaddingValue, &LayoutGroup::SetPaddingValue);
    t.Property("childAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
}

void LayoutGroup::SetPadding(Padding padding) {
    if (padding == padding_) return;
    padding_ = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    SetDirty();
}

RectTransform* LayoutGroup::OwnRect() const { return RectTransform::Of(object()).Get(); }

void LayoutGroup::SetDirty() {
    if (!IsActiveAndEnabled()) return;
    if (auto* r = OwnRect()) detail::UiSystem::Get().MarkLayout(r);
}

// Creates the rectangle if the object has none, then attaches the group to it; OnDestroy undoes
// the attachment.
void LayoutGroup::OnCreate() {
    auto rect = RectTransform::Of(object());
    if (!rect) rect = object().AddComponent<RectTransform>();
    if (rect) rect->Attach(this);
}

void LayoutGroup::OnEnable() { SetDirty(); }

// Marks directly because SetDirty returns early for a group that is not active and enabled.
void LayoutGroup::OnDisable() {
    // The parent's layout sees this element's sizes change.
    if (auto* r = OwnRect()) detail::UiSystem::Get().MarkLayout(r);
}

void LayoutGroup::OnDestroy() {
    if (auto* r = OwnRect()) r->Detach(this);
}

// Only gathers children and calculates no sizes. An override needs to call this before using
// children_, or it works on the list of the previous rebuild.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_.clear();
    Transform t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Transform c = t.GetChild(i);
        if (!c.object().ActiveInHierarchy()) continue;
        auto* rect = RectTransform::Of(c).Get();
        if (!rect || Layout::Ignores(*rect)) continue;
        children_.push_back(rect);
    }
}

// Reads the anchor as a cell in a grid of three columns: value 5 is column 2, row 1, giving 1
// horizontally and 0.5 vertically.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(alignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    RectTransform* r = OwnRect();
    float available = r ? (axis == 0 ? r->Size().x : r->Size().y) : 0;
    // With 200 available, content of 100 and padding of 10 on both sides, the surplus is 80 and
    // centred content starts at 10 + 40 = 50. A negative surplus moves centred or end-aligned
    // content towards the start edge.
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale) {
    RectEdge edge = axis == 0 ? RectEdge::Left : RectEdge::Top;
    if (size < 0) size = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
    // The inset is to the scaled edge; the rectangle keeps its own size.
    float inset = pos;
    float scaled = size * scale;
    Vector2 pivot = child.Pivot();
    child.SetInsetAndSizeFromParentEdge(edge, inset, size);
    // At pos 10, size 100, scale 0.5 and pivot 0.5, the pivot belongs at 10 + 25 = 35. The
    // vertical form is negative because insets grow downwards while y grows upwards. This must
    // follow the inset call, whose position it replaces on this axis.
    if (scale != 1) {
        Vector2 ap = child.AnchoredPosition();
        if (axis == 0) ap.x = inset + scaled * pivot.x;
        else ap.y = -inset - scaled * (1 - pivot.y);
        child.SetAnchoredPosition(ap);
    }
}

}  // namespace engine
