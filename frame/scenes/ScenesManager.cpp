/*
 * Runs one scene change at a time behind the fade canvas. LoadSceneAsync guards against
 * overlapping requests and holds the target name while Transition does the work: cover the screen,
 * dispose the old scene's objects, pass through the loading scene, load the target, wait until it
 * is ready and uncover. When a step fails, Transition tries the main menu and then clears the
 * screen by force. The canvas is fetched anew through Canvas at each step, since it may be
 * destroyed between awaits.
 */
#include "frame/scenes/ScenesManager.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"

namespace frame {

ScenesManager::ScenesManager(engine::Ref<SceneTransition> sceneTransition,
                             std::shared_ptr<ISceneLifeTimeController> sceneLifeTimeController)
    : _sceneTransition(sceneTransition), _sceneLifeTimeController(std::move(sceneLifeTimeController)) {}

engine::Task<> ScenesManager::LoadSceneAsync(std::string sceneName) {
    if (_loadingTask.IsValid()) {
        engine::Log::Error("Already loading " + _sceneToLoad);
        co_return;
    }
    // Kept in a member because Transition reads it for the load, the error texts and the choice of
    // fallback; it must stay set until Transition ends.
    _sceneToLoad = sceneName;
    engine::Log::Message("Start loading scene. SceneName: " + sceneName);
    // Busy before the first step runs, so a request made from inside it is refused too.
    engine::TaskCompletionSource<> done;
    _loadingTask = done.GetTask();
    engine::Task<> transition = Transition();
    co_await transition;
    _sceneToLoad.clear();
    // Cleared before the result is set, so whatever the completion resumes already finds
    // CanLoadScene true.
    _loadingTask = {};
    done.TrySetResult();
}

engine::Task<> ScenesManager::Transition() {
    // C++ does not allow co_await inside a catch block, so the handlers only set this flag and the
    // recovery runs after them.
    bool failed = false;
    try {
        if (auto canvas = Canvas()) {
            canvas->PlayTransitionSound();
            canvas->SetRaycastTarget(true);
        }
        engine::RoutineHandle fadeIn = StartFade(1);
        co_await fadeIn;

        // Disposal comes once the fade has ended and before the next load, while the old scene's
        // objects still exist.
        engine::Task<> disposed = _sceneLifeTimeController->DisposeActiveScene();
        co_await disposed;

        if (auto canvas = Canvas()) canvas->LoadScene(kLoadingSceneName);
        else engine::SceneManager::LoadScene(kLoadingSceneName);
        // The single-mode load takes effect at the end of the frame, so the target is requested
        // only in the next one.
        co_await engine::NextFrame();

        auto load = engine::SceneManager::LoadSceneAsync(_sceneToLoad);
        bool loaded = co_await engine::WaitFor(load);
        if (!loaded) throw std::runtime_error("the scene could not be loaded");

        engine::Task<> ready = _sceneLifeTimeController->InitializeActiveScene();
        co_await ready;

        engine::RoutineHandle fadeOut = StartFade(0);
        co_await fadeOut;
        if (auto canvas = Canvas()) canvas->SetRaycastTarget(false);
    } catch (const std::exception& e) {
        engine::Log::Error("Scene change to '" + _sceneToLoad + "' failed: " + e.what());
        failed = true;
    } catch (...) {
        engine::Log::Error("Scene change to '" + _sceneToLoad + "' failed");
        failed = true;
    }
    // A room that cannot be reached must not strand the child on the loading scene.
    if (failed && _sceneToLoad != kMainMenuSceneName) {
        engine::Task<> back = ReturnToMainMenu();
        co_await back;
    }
    // Never leave the child in front of an opaque screen that swallows every touch.
    if (failed) ShowScreenAgain();
}

engine::Task<> ScenesManager::ReturnToMainMenu() {
    bool back = false;
    try {
        // A change that failed before leaving the menu needs no reload.
        if (engine::SceneManager::ActiveScene().Name() == kMainMenuSceneName) co_return;
        auto load = engine::SceneManager::LoadSceneAsync(kMainMenuSceneName);
        back = co_await engine::WaitFor(load);
        if (back) {
            engine::Task<> ready = _sceneLifeTimeController->InitializeActiveScene();
            co_await ready;
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Return to 'MainMenu' failed: ") + e.what());
        co_return;
    }
    if (!back) engine::Log::Error("Return to 'MainMenu' failed");
}

engine::Ref<SceneTransition> ScenesManager::Canvas() {
    // The handle turns empty when the canvas is destroyed, and the replacement is kept for later
    // steps.
    if (!_sceneTransition) _sceneTransition = SceneTransition::_instance();
    return _sceneTransition;
}

engine::RoutineHandle ScenesManager::StartFade(float to) {
    auto canvas = Canvas();
    if (!canvas) return {};
    return engine::Routines::Start(canvas.Get(), canvas->Fade(to, s_fadeDuration));
}

void ScenesManager::ShowScreenAgain() {
    auto canvas = Canvas();
    if (!canvas) return;
    if (auto image = canvas->imageForTransition()) {
        // A fade still running would overwrite the alpha set below on its next step.
        engine::Tweens::Kill(image);
        image->SetAlpha(0);
    }
    canvas->SetRaycastTarget(false);
}

}  // namespace frame
