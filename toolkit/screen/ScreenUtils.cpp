/*
 * Sorts devices into tablets and phones by physical size and shape together.
 */
#include "toolkit/screen/ScreenUtils.h"

#include <cmath>

#include "engine/render/Screen.h"

namespace toolkit::ScreenUtils {

float ScreenUtils::DeviceDiagonalSizeInInches() {
    float dpi = engine::Screen::Dpi();
    float width = ScreenWidthInPixels() / dpi;
    float height = ScreenHeightInPixels() / dpi;
    return std::sqrt(width * width + height * height);
}

// At 264 dpi, 2048x1536 pixels measure about 9.7 inches with aspect 1.33: a tablet. At 400 dpi,
// 1920x1080 is about 5.5 inches: a phone.
ScreenType ScreenUtils::GetDeviceType() {
    // The aspect is read only once the diagonal passes.
    if (DeviceDiagonalSizeInInches() > 6.5f && GetAspectRatio() < 1.71f) return ScreenType::Tablet;
    return ScreenType::Phone;
}

}  // namespace toolkit::ScreenUtils
