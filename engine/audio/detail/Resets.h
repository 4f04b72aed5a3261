#pragma once

namespace engine::detail {

// State of the audio facility's parts that an engine reset clears.
void ResetMixerCache();
void ResetListeners();

}  // namespace engine::detail
