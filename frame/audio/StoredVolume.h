#pragma once
#include "frame/storage/AppSection.h"

namespace frame {

// A volume of the parents' settings (Core/MusicVolume, Core/SfxVolume; 1 when absent), read
// into 0 to 1 whatever a damaged or hand-edited preferences file holds.
float StoredVolume(AppStorageKey key);

}  // namespace frame
