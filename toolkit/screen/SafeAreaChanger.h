#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"

namespace engine { class RectTransform; }

namespace toolkit {

// Fits a panel's anchors to the device's safe area on the chosen sides, when it starts and
// again late in any frame in which the safe area or the orientation changed.
class SafeAreaChanger : public engine::Component {
    ENGINE_REFLECT(SafeAreaChanger);

public:
    engine::Ref<engine::RectTransform> _safeArea;
    bool _useRight = false;
    bool _useLeft = false;
    bool _useUp = false;
    bool _useDown = false;

    void Start() override;
    void LateUpdate() override;
    void ApplySafeArea();

private:
    engine::Rect _lastSafeArea;
    engine::ScreenOrientation _lastOrientation = engine::ScreenOrientation::AutoRotation;
    bool reportedMissingPanel_ = false;
};

}  // namespace toolkit
