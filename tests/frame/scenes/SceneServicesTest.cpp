/*
 * Runs the start-up hooks, takes the scene services from the container and follows one scene
 * change from the request to its end. The hooks come before the first scene load, and the change
 * is requested inside a frame, after which frames are stepped until the manager is free again.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/core/Object.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "frame/scenes/IScenesManager.h"
#include "frame/scenes/SceneTransition.h"
#include "frame/services/AllServices.h"

using namespace engine;
using namespace frame;

namespace {

using SceneServicesTest = SceneTest;

// The start-up registers both scene services over the kept canvas, which exists before the
// first scene; the authored scenes then carry a change from the sample to the main menu.
TEST_F(SceneServicesTest, StartUpMakesTheCanvasAndTheManagerCarriesAChangeThroughAuthoredScenes) {
    // The fixture has already booted with its own empty scenes; this starts over, so that the
    // hooks do the registering.
    Engine::Reset();
    SceneData::Install();
    SceneData::SetStrict(true);
    Engine::RunStartupHooks();
    auto& all = AllServices::Container();
    ASSERT_TRUE(all.Single<ISceneLifeTimeController>());
    auto manager = all.Single<IScenesManager>();
    ASSERT_TRUE(manager);
    Object canvas = Object::Find("[Scene Transition Controller]");
    ASSERT_TRUE(canvas) << "made during registration, before the first scene";
    EXPECT_EQ(canvas.GetComponent<SceneTransition>(), SceneTransition::_instance());

    ASSERT_TRUE(SceneManager::LoadSceneNow("Sample"));
    Engine::Frame();
    log.Clear();
    InNextFrame([&] { Forget(manager->LoadSceneAsync(manager->MainMenuSceneName())); });
    // The loading scene is active only in the middle of the change, so it has to be looked for
    // after each frame.
    bool sawLoadingScene = false;
    for (int i = 0; i < 300 && !manager->CanLoadScene(); ++i) {
        Engine::Frame();
        sawLoadingScene = sawLoadingScene || SceneManager::ActiveScene().Name() == "LoadingScene";
    }
    EXPECT_TRUE(manager->CanLoadScene());
    EXPECT_TRUE(sawLoadingScene);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "MainMenu");
    ASSERT_TRUE(canvas);
    auto transition = canvas.GetComponent<SceneTransition>();
    // The scene that was left, not the loading scene passed through on the way.
    EXPECT_EQ(transition->previouSceneName, "Sample");
    EXPECT_EQ(FadeAlpha(transition), 0.0f);
    EXPECT_FALSE(Blocks(transition));
    EXPECT_TRUE(log.Contains("Start loading scene. SceneName: MainMenu"));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

}  // namespace
