#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Sizes set by hand for the element's parent layout, at priority 1 (over images and labels);
// negative values leave a size to the other elements. IgnoreLayout takes the element out of its
// parent's layout altogether.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
    ENGINE_REFLECT(LayoutElement);

public:
    bool IgnoreLayout() const override { return ignore_; }
    void SetIgnoreLayout(bool on);
    float MinWidth() const override { return minWidth_; }
    void SetMinWidth(float v);
    float MinHeight() const override { return minHeight_; }
    void SetMinHeight(float v);
    float PreferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v);
    float PreferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v);
    float FlexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v);
    float FlexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v);
    int LayoutPriority() const override { return priority_; }
    void SetLayoutPriority(int p);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    bool ignore_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int priority_ = 1;
};

}  // namespace engine
