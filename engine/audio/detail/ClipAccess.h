#pragma once
#include <filesystem>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

// What the backends read of a clip beyond its public face.
struct ClipAccess {
    static const std::filesystem::path& File(const AudioClip& clip) { return clip.file_; }
    static float ToneHz(const AudioClip& clip) { return clip.toneHz_; }
    static std::shared_ptr<void>& DeviceData(const AudioClip& clip) { return clip.deviceData_; }
    // Forgets loaded clips and which missing paths were reported (engine reset).
    static void ResetCache();
};

}  // namespace engine::detail
