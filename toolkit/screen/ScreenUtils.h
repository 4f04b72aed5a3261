#pragma once
#include "toolkit/screen/ScreenMetrics.h"

namespace toolkit::ScreenUtils {

// The screen class by aspect ratio; the device class uses Tablet and Phone only.
enum class ScreenType { Tablet = 0, Phone = 1, LongPhone = 2 };

// The toolkit's screen utilities: the shared metrics, the screen class, and a device class
// that also weighs the screen's diagonal in inches.
class ScreenUtils : public detail::ScreenMetrics {
public:
    static constexpr float s_referenceScreenWidth = 1440;
    static constexpr float s_referenceScreenHeight = 1080;

    // Below 1.55 Tablet, above 1.9 LongPhone, else Phone (portrait and landscape alike).
    static ScreenType GetScreenType() { return static_cast<ScreenType>(ScreenTypeIndex()); }
    static bool IsTablet() { return GetScreenType() == ScreenType::Tablet; }
    static bool IsPhone() { return GetScreenType() == ScreenType::Phone; }
    static bool IsLongPhone() { return GetScreenType() == ScreenType::LongPhone; }

    static float GetAspectRatio() { return AspectRatio(); }
    // From the pixel sizes and the screen's reported density; infinite for a density of 0.
    static float DeviceDiagonalSizeInInches();
    // Tablet when the diagonal is above 6.5 inches and the aspect below 1.71, else Phone.
    static ScreenType GetDeviceType();
    static bool IsThisPhone() { return GetDeviceType() == ScreenType::Phone; }
};

}  // namespace toolkit::ScreenUtils
