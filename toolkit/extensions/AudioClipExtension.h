#pragma once
#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

// Shortcuts on audio clips.
namespace toolkit::AudioClipExtension {

// Loads the clip of that name from the audio assets. The loaded clip is not handed back and
// clip is left as it was.
void LoadAsyncCatalogAssets(const std::shared_ptr<engine::AudioClip>& clip, const std::string& name);

}  // namespace toolkit::AudioClipExtension
