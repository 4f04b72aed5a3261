/*
 * Needs both a build index of zero or more and an existing scene.
 */
#include "frame/mainmenu/BuildList.h"

#include "engine/core/Scene.h"

namespace frame {

bool IsSceneInBuild(std::string_view sceneName) {
    return engine::SceneManager::BuildIndexOf(sceneName) >= 0 && engine::SceneManager::Exists(sceneName);
}

}  // namespace frame
