#pragma once

namespace toolkit {

enum class AppPlatform { Unknown = 0, Amazon = 1, Android = 2, IOS = 3 };

// The member's name in lower case ("unknown", "amazon", "android", "ios"), as server paths
// and request bodies carry it.
const char* ToLowerName(AppPlatform platform);

}  // namespace toolkit
