#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "toolkit/ui/UIKitConfig.h"

namespace engine { class RectTransform; }

namespace toolkit {

// Base of the responsive layouts: knows phone or tablet (by the device class) and how the
// screen is held, and lays its element out again at the end of every frame in which its
// rectangle reported a new size, once per report.
class Adjuster : public engine::Component {
    ENGINE_REFLECT(Adjuster);

public:
    std::shared_ptr<UIKitConfig> _uiKitConfig;

    // Read from the current screen on every call; a square screen counts as horizontal.
    static bool IsTablet();
    static bool IsHorizontal();
    static bool IsVertical();
    static bool IsVerticalPhone();
    static bool IsHorizontalPhone();
    static bool IsVerticalTablet();
    static bool IsHorizontalTablet();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The engine reported that the rectangle changed size.
    void OnRectTransformDimensionsChange();

    virtual void UpdateLayout() {}

protected:
    bool _isActivationProcessComplete = false;

private:
    engine::Routine LayoutAtEndOfFrame();

    engine::Ref<engine::RectTransform> rect_;
    engine::EventToken sizeChanged_ = 0;
};

}  // namespace toolkit
