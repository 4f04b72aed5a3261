/*
 * Checks what happens to running objects when one scene replaces another, and when the new scene
 * fails to build. The fixture gives SceneManager two callbacks: one builds a scene by name, the
 * other tells whether a name exists. Objects made outside a scene's own build belong to the
 * running scene, or join the next one that loads if there is none. The tests follow such objects
 * through several loads, and the Named component records create and destroy in a shared list to
 * show their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

std::vector<std::string>* g_hooks = nullptr;

class Named : public Component {
public:
    void OnCreate() override { Note("create"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what) {
        // The name is read during OnDestroy too, so the object must still answer its component at
        // that point.
        if (g_hooks) g_hooks->push_back(object().Name() + ":" + what);
    }
};

// Scenes "One", "Two" and "Three" each hold one object of their name; "Bad" fails its checks
// and builds nothing, as a scene with bad data does.
class SceneSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        g_hooks = &hooks;
        SceneManager::SetPopulator(
            [](const std::string& name) {
                // "Bad" counts as an existing scene in the second callback but fails here. The
                // load thus gets as far as building before it fails, unlike one for an unknown
                // name.
                if (name == "Bad") return false;
                Object::Create(name).AddComponent<Named>();
                return true;
            },
            [](const std::string& name) { return name == "One" || name == "Two" || name == "Three" || name == "Bad"; });
    }
    void TearDown() override {
        Engine::Reset();
        g_hooks = nullptr;
    }
    std::vector<std::string> hooks;
};

TEST_F(SceneSwitchTest, FailedSingleLoadKeepsTheRunningScene) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "queued load" : "load now");
        auto early = Object::Create("made-before-first-scene");
        ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
        Object one = Object::Find("One");
        LogCapture log;
        if (async) {
            auto load = SceneManager::LoadSceneAsync("Bad");
            // A queued load is tried only when a frame runs, and its result is read from the load
            // handle instead of a return value.
            Engine::Frame();
            EXPECT_TRUE(load->isDone);
            EXPECT_TRUE(load->failed);
        } else {
            EXPECT_FALSE(SceneManager::LoadSceneNow("Bad"));
        }
        EXPECT_TRUE(log.ContainsPart("Bad"));
        // The old scene must not be given up until the new one has passed its checks. Otherwise a
        // failed load would leave the game with no scene at all.
        EXPECT_TRUE(one.IsAlive());
        EXPECT_TRUE(early.IsAlive());
        EXPECT_EQ(SceneManager::ActiveScene().Name(), "One");
        EXPECT_TRUE(SceneManager::ActiveScene().IsLoaded());
        // Made after the failure: part of the running scene, so the next load takes it.
        auto after = Object::Create("after-failure");
        EXPECT_EQ(after.GetScene(), SceneManager::ActiveScene());
        ASSERT_TRUE(SceneManager::LoadSceneNow("Two"));
        EXPECT_FALSE(after.IsAlive());
        EXPECT_FALSE(one.IsAlive());
        // Clears the objects and scenes for the second pass. The callbacks from SetUp have to
        // outlast this reset, because that pass loads scenes with them again.
        Engine::Reset();
    }
}

TEST_F(SceneSwitchTest, FailedFirstLoadKeepsObjectsMadeBeforeIt) {
    auto early = Object::Create("made-before-first-scene");
    EXPECT_FALSE(SceneManager::LoadSceneNow("Bad"));
    // With no running scene to fall back on, the object simply waits. The next load that succeeds
    // takes it in, and the one after that removes it.
    EXPECT_TRUE(early.IsAlive());
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    EXPECT_EQ(early.GetScene().Name(), "One");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Two"));
    EXPECT_FALSE(early.IsAlive());
}

TEST_F(SceneSwitchTest, ObjectsMadeAfterTheOnlySceneIsUnloadedJoinTheNextScene) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    SceneManager::UnloadSceneAsync(SceneManager::ActiveScene());
    // The unload is asynchronous, so the scene count is checked after a frame has run.
    Engine::Frame();
    EXPECT_EQ(SceneManager::LoadedSceneCount(), 0);
    auto orphan = Object::Create("made-with-no-scene");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Two"));
    EXPECT_EQ(orphan.GetScene().Name(), "Two");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Three"));
    EXPECT_FALSE(orphan.IsAlive());  // not immortal
}

TEST_F(SceneSwitchTest, OldSceneGoesBeforeTheNewOneIsCreated) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    // Removes "One:create", so that the list holds just the switch itself.
    hooks.clear();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Two"));
    // The old object's destroy hook has finished before the new one is created, so the two scenes
    // never have live components side by side.
    EXPECT_EQ(hooks, (std::vector<std::string>{"One:destroy", "Two:create"}));
    EXPECT_EQ(SceneManager::LoadedSceneCount(), 1);
    EXPECT_EQ(Object::Find("Two").GetScene(), SceneManager::ActiveScene());
}

}  // namespace
