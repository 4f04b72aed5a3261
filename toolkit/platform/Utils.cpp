/*
 * Turns the device profile into the toolkit's platform value and its lower-case name.
 */
#include "toolkit/platform/Utils.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceProfile.h"

namespace toolkit {

AppPlatform Utils::GetPlatform() {
    const engine::DeviceFacts facts = engine::DeviceProfile::Get();
    if (facts.isEditor) return AppPlatform::Android;
    switch (facts.platform) {
        case engine::Platform::Ios: return AppPlatform::IOS;
        case engine::Platform::Android:
        case engine::Platform::Amazon:
            // An Android device counts as Amazon when its store is Amazon; an Amazon device does
            // so whatever its store.
            return facts.platform == engine::Platform::Amazon || facts.store == engine::Store::Amazon
                       ? AppPlatform::Amazon
                       : AppPlatform::Android;
    }
    // Reached by a platform value outside the three cases.
    engine::Log::Error("[Unknown platform]");
    return AppPlatform::Unknown;
}

std::string Utils::GetPlatformString() { return ToLowerName(GetPlatform()); }

}  // namespace toolkit
