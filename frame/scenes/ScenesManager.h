#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "frame/scenes/IScenesManager.h"
#include "frame/scenes/SceneTransition.h"

namespace frame {

class ScenesManager : public IScenesManager {
public:
    static constexpr float s_fadeDuration = 0.25f;
    static constexpr const char* kMainMenuSceneName = "MainMenu";
    static constexpr const char* kLoadingSceneName = "LoadingScene";

    ScenesManager(engine::Ref<SceneTransition> sceneTransition,
                  std::shared_ptr<ISceneLifeTimeController> sceneLifeTimeController);

    std::string MainMenuSceneName() const override { return kMainMenuSceneName; }
    std::string LoadingSceneName() const override { return kLoadingSceneName; }
    bool CanLoadScene() const override { return !_loadingTask.IsValid(); }
    // A request while a change runs is refused with an error and completes at once.
    engine::Task<> LoadSceneAsync(std::string sceneName) override;

private:
    // Never fails: a step that fails is logged and the screen is given back to the child.
    engine::Task<> Transition();
    // After a failed change: the main menu, or where the change stopped when even that fails.
    engine::Task<> ReturnToMainMenu();
    // The canvas given at construction, or a new one when that was destroyed.
    engine::Ref<SceneTransition> Canvas();
    engine::RoutineHandle StartFade(float to);
    void ShowScreenAgain();

    engine::Task<> _loadingTask;
    std::string _sceneToLoad;
    engine::Ref<SceneTransition> _sceneTransition;
    std::shared_ptr<ISceneLifeTimeController> _sceneLifeTimeController;
};

}  // namespace frame
