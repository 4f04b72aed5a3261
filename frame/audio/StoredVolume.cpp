/*
 * Reads a float preference and clamps it, so 1.7 becomes 1 and -0.2 becomes 0.
 */
#include "frame/audio/StoredVolume.h"

#include <algorithm>

#include "frame/storage/AppPlayerPrefs.h"

namespace frame {

float StoredVolume(AppStorageKey key) {
    return std::clamp(AppPlayerPrefs::GetFloat(AppSection::Core, key, 1.0f), 0.0f, 1.0f);
}

}  // namespace frame
