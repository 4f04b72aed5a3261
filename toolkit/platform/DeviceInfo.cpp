/*
 * Judges the device by its screen shape alone, reading the size afresh on each call.
 */
#include "toolkit/platform/DeviceInfo.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(DeviceInfo, "EngineUtils.DeviceInfo") {}

namespace {
float LongOverShort() {
    auto width = static_cast<float>(engine::Screen::Width());
    auto height = static_cast<float>(engine::Screen::Height());
    // Turning the device does not change the result: 1536 x 2048 and 2048 x 1536 both give about
    // 1.33.
    return std::max(width, height) / std::min(width, height);
}
}  // namespace

bool DeviceInfo::IsIpad() { return static_cast<double>(LongOverShort()) <= 1.61; }

bool DeviceInfo::IsDeviceLandscape() { return engine::Screen::Width() > engine::Screen::Height(); }

// Exactly 2, as at 2160 x 1080, does not count.
bool DeviceInfo::IsDeviceRatioBiggerThan2() { return static_cast<double>(LongOverShort()) > 2.0; }

}  // namespace toolkit
