#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle, per axis, to the minimum or preferred size of its layout elements
// (a layout group on the same object, a label's text).
class ContentSizeFitter : public Component, public ILayoutSelfController {
    ENGINE_REFLECT(ContentSizeFitter);

public:
    FitMode HorizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnable() override;

private:
    void Fit(int axis, FitMode mode);
    void Changed();

    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace engine
