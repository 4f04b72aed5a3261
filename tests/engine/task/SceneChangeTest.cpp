/*
 * Checks awaiting a scene load and what a scene change does to running tasks and routines. The
 * fixture installs functions that accept two scene names and fill a scene with one object. Tickers
 * count the frames their task and routine live through, which separates objects of the old scene
 * from one kept across loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TaskTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/task/Routine.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

class SceneChangeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The second function knows Room and Hall only, so loading any other name, such as
        // Nowhere, reports failure.
        SceneManager::SetPopulator([](const std::string&) { return Object::Create("content").IsAlive(); },
                                   [](const std::string& name) { return name == "Room" || name == "Hall"; });
    }
    void TearDown() override {
        SceneManager::SetPopulator({}, {});
        EngineTest::TearDown();
    }
};

Task<bool> LoadAndWait(std::string name) {
    bool loaded = co_await WaitFor(SceneManager::LoadSceneAsync(name));
    co_return loaded;
}

TEST_F(SceneChangeTest, AwaitingALoadGivesWhetherItSucceeded) {
    for (auto [name, loaded] : {std::pair{"Room", true}, std::pair{"Nowhere", false}}) {
        SCOPED_TRACE(name);
        auto task = LoadAndWait(name);
        // Loads run at the end of the frame; the wait sees it done in the next one.
        EXPECT_EQ(FramesUntil([&] { return task.IsDone(); }), 2);
        ASSERT_TRUE(task.IsSucceeded());
        EXPECT_EQ(*task.Result(), loaded);
    }
}

class Ticker : public Component {
public:
    // Points to a counter outside the component, so the count can be read after the component is
    // destroyed. It must be set before the first frame steps a ticker.
    int* ticks = nullptr;
    Task<> TickForever() {
        for (;;) {
            co_await NextFrame();
            ++*ticks;
        }
    }
    Routine StepForever() {
        for (;;) {
            co_await NextFrame();
            ++*ticks;
        }
    }
};

TEST_F(SceneChangeTest, ASceneChangeEndsTheOldScenesTasksAndRoutinesButNotTheKeptOnes) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Room"));
    int sceneTicks = 0, keptTicks = 0;
    auto inScene = Object::Create("in scene").AddComponent<Ticker>();
    auto kept = Object::Create("kept").AddComponent<Ticker>();
    // Without this call the object would go with the old scene, as the other ticker does.
    kept->object().KeepAcrossLoads();
    for (auto [ticker, ticks] : {std::pair{inScene, &sceneTicks}, std::pair{kept, &keptTicks}}) {
        ticker->ticks = ticks;
        Forget(ticker->TickForever());
        Routines::Start(ticker.Get(), ticker->StepForever());
    }
    Engine::Frame();
    // A ticker has one task and one routine, so it adds 2 per frame.
    EXPECT_EQ(sceneTicks, 2);
    SceneManager::LoadScene("Hall");
    Engine::RunFrames(3);
    EXPECT_FALSE(inScene);
    EXPECT_EQ(sceneTicks, 4);  // the frame of the load still ticked
    // The kept ticker ran in all four frames: 4 × 2 = 8. The other one ran in two, giving 4.
    EXPECT_EQ(keptTicks, 8);
}

}  // namespace
