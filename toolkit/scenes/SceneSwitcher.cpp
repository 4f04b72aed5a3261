/*
 * Starts a scene change on the shared transition canvas, or logs why it does not: no canvas, or a
 * change already running. A refused request is dropped, not queued, so the caller has to ask
 * again.
 */
#include "toolkit/scenes/SceneSwitcher.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Routine.h"
#include "frame/scenes/SceneTransition.h"

namespace toolkit {

ENGINE_REGISTER(SceneSwitcher, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.SceneSwitcher") {
    t.Method("GoToScene", &SceneSwitcher::GoToScene);
}

void SceneSwitcher::GoToScene(std::string sceneName) {
    auto canvas = frame::SceneTransition::_instance();
    if (!canvas) {
        engine::Log::Error("SceneSwitcher: no scene transition canvas, " + sceneName + " is not loaded");
        return;
    }
    // The canvas catches touches exactly while a change runs.
    auto image = canvas->imageForTransition();
    // Without an image the check for a running change is skipped and the load starts.
    if (image && image->RaycastTarget()) {
        engine::Log::Warning("SceneSwitcher: a scene change is already running, " + sceneName + " is not loaded");
        return;
    }
    engine::Routines::Start(this, canvas->LoadSceneAsyncWithTransition(sceneName, 1));
}

}  // namespace toolkit
