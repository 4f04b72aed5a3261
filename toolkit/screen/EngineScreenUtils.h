#pragma once
#include "toolkit/screen/ScreenMetrics.h"

namespace toolkit::EngineUtils {

// The screen class by aspect ratio.
enum class ScreenType { Tablet = 0, Phone = 1, LongPhone = 2 };

// The engine-side copy of the screen utilities: the shared metrics and the screen class,
// without the device class.
class ScreenUtils : public detail::ScreenMetrics {
public:
    // Below 1.55 Tablet, above 1.9 LongPhone, else Phone (portrait and landscape alike).
    static ScreenType GetScreenType() { return static_cast<ScreenType>(ScreenTypeIndex()); }
    static bool IsTablet() { return GetScreenType() == ScreenType::Tablet; }
    static bool IsPhone() { return GetScreenType() == ScreenType::Phone; }
    static bool IsLongPhone() { return GetScreenType() == ScreenType::LongPhone; }
};

}  // namespace toolkit::EngineUtils
