#pragma once
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/BoxLayoutGroup.h"

namespace shelf {

// A row whose children glide to their places instead of jumping there. Children keep their own
// anchors; only their horizontal place is laid out.
class SmoothHorizontalLayoutGroup : public engine::HorizontalLayoutGroup {
    ENGINE_REFLECT(SmoothHorizontalLayoutGroup);

public:
    float animationDuration = 0.5f;
    engine::Ease animationEase = engine::Ease::OutQuad;

    void AnimateLayout();
    void RemoveChild(engine::Ref<engine::RectTransform> child);
    const std::vector<engine::Ref<engine::RectTransform>>& ChildTransforms() const { return childTransforms; }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override {}
    void OnDestroy() override;

private:
    struct Glide {
        engine::Ref<engine::RectTransform> child;
        engine::Tween tween;
        float target = 0;
    };
    std::vector<engine::Ref<engine::RectTransform>> childTransforms;
    std::vector<Glide> _glides;
};

}  // namespace shelf
