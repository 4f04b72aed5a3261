/*
 * Forwards the name to the clip loader and ignores the result, so callers get no sign of failure.
 */
#include "toolkit/extensions/AudioClipExtension.h"

#include "engine/audio/AudioClip.h"

namespace toolkit::AudioClipExtension {

void LoadAsyncCatalogAssets(const std::shared_ptr<engine::AudioClip>& /*clip*/, const std::string& name) {
    engine::AudioClip::Load(name);
}

}  // namespace toolkit::AudioClipExtension
