/*
 * Maps each platform to a fixed string literal, which callers must not free.
 */
#include "toolkit/platform/AppPlatform.h"

namespace toolkit {

const char* ToLowerName(AppPlatform platform) {
    switch (platform) {
        case AppPlatform::Unknown: return "unknown";
        case AppPlatform::Amazon: return "amazon";
        case AppPlatform::Android: return "android";
        case AppPlatform::IOS: return "ios";
    }
    // Reached only by a value outside the enum, such as a cast 7.
    return "unknown";
}

}  // namespace toolkit
