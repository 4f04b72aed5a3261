#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// Screen-shape predicates over the screen's pixel size.
class DeviceInfo : public engine::Component {
    ENGINE_REFLECT(DeviceInfo);

public:
    // Long side over short side at most 1.61: a tablet-like screen. The ratio is computed in
    // single precision and compared in double, so 1610 x 1000 (1.61f lies just above) is not.
    static bool IsIpad();
    static bool IsDeviceLandscape();
    static bool IsDeviceRatioBiggerThan2();
};

}  // namespace toolkit
