/*
 * Carries the two stored volumes into the engine's global ones.
 */
#include "frame/audio/RestoreSoundsVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/Sounds.h"
#include "frame/audio/BackgroundMusic.h"
#include "frame/audio/StoredVolume.h"

namespace frame {
namespace {

// The engine's approximate comparison, against 0: only 0 itself and the tiniest subnormals.
bool ApproximatelyZero(float v) {
    // For 0 this asks 0 < 8 denormals, which is true; for 0.5 it asks 0.5 < 0.0000005, so quiet
    // volumes do not mute.
    return std::abs(v) < std::max(1e-6f * std::abs(v), 8 * std::numeric_limits<float>::denorm_min());
}

}  // namespace

void RestoreSoundsVolume() {
    float music = StoredVolume(AppStorageKey::MusicVolume);
    engine::Sounds::SetMusicVolume(music);
    // Called for nonzero volumes too, which switches the music back on.
    BackgroundMusic::MuteBackgroundMusic(ApproximatelyZero(music));
    float sfx = StoredVolume(AppStorageKey::SfxVolume);
    engine::Sounds::SetSoundVolume(sfx);
    engine::Sounds::SetInterfaceVolume(sfx);
}

}  // namespace frame
