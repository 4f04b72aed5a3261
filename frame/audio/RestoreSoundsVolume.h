#pragma once

namespace frame {

// The start-up's volume restore: the stored parents' settings (Core/MusicVolume and
// Core/SfxVolume, 1 when absent) become the sound library's global volumes, and a stored music
// volume of 0 mutes the background music through the pool's saved music switch.
void RestoreSoundsVolume();

}  // namespace frame
