/*
 * Resizes its own rectangle to the minimum or preferred size that Layout reports for it, one axis
 * per layout call. Enabling the fitter or changing a mode only marks the rectangle for layout; the
 * size itself changes when the SetLayout methods run.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER(ContentSizeFitter, "Engine.UI.ContentSizeFitter") {
    t.Field("horizontalFit", &ContentSizeFitter::horizontal_);
    t.Field("verticalFit", &ContentSizeFitter::vertical_);
}

void ContentSizeFitter::Changed() {
    if (auto rect = RectTransform::Of(object())) detail::UiSystem::Get().MarkLayout(rect.Get());
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (mode == horizontal_) return;
    horizontal_ = mode;
    Changed();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (mode == vertical_) return;
    vertical_ = mode;
    Changed();
}

void ContentSizeFitter::OnEnable() { Changed(); }

void ContentSizeFitter::Fit(int axis, FitMode mode) {
    // An unconstrained axis keeps whatever size it has.
    if (mode == FitMode::Unconstrained) return;
    auto rect = RectTransform::Of(object());
    if (!rect) return;
    Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    float size = mode == FitMode::MinSize ? Layout::MinSize(*rect, a) : Layout::PreferredSize(*rect, a);
    // Only the size along this axis is passed on, so the horizontal and vertical fits can use
    // different modes.
    rect->SetSizeWithCurrentAnchors(a, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0, horizontal_); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1, vertical_); }

}  // namespace engine
