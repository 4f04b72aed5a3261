#pragma once
#include <string_view>

namespace frame {

// Whether a scene is listed in the build (assets/scenes/build.json) and can be loaded. The
// menu's doors to scenes that are not built yet stay shut instead of leading to a dead end.
bool IsSceneInBuild(std::string_view sceneName);

}  // namespace frame
