/*
 * Records which hooks the engine calls on a component and in what order, from creation to
 * destruction and across scene loads. Recorder writes "tag:hook" lines through a global pointer
 * into the fixture's vector, and the tests compare that list with the expected one. Create and
 * enable run as soon as a component is added to an active object, start and update run inside a
 * frame, and destroys wait for the end of the frame. The order within the fixture matters: the
 * engine is reset while the vector can still be written to.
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

// Components have no link to the fixture, so they reach its vector through this pointer. It is
// null outside a test, and Note then records nothing.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
public:
    std::string tag = "r";
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(tag + ":" + what);
    }
};

class Early : public Recorder {
public:
    // Lower numbers run first, so this type starts ahead of a plain Recorder, whichever of them
    // was created first.
    static constexpr int kExecutionOrder = -100;
};

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        g_calls = &calls;
    }
    void TearDown() override {
        // The reset comes first so that destroy hooks it triggers still find the vector. Clearing
        // the pointer afterwards keeps later hooks away from a vector that is gone.
        Engine::Reset();
        g_calls = nullptr;
    }
    std::vector<std::string> calls;
};

TEST_F(LifecycleTest, CreateAtOnceStartBeforeFirstUpdate) {
    Object::Create("a").AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r:create", "r:enable"}));
    Engine::Frame();
    Engine::Frame();
    // Start comes once, in the first frame and before the first update. The second frame adds only
    // an update.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:create", "r:enable", "r:start", "r:update", "r:update"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreateAndStartUntilActivated) {
    auto o = Object::Create("a");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    Engine::RunFrames(3);
    // While the object is hidden even OnCreate is held back, and three frames do not change that.
    // Activation then makes up for create and enable at once, and start follows in the next frame.
    EXPECT_TRUE(calls.empty());
    o.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:create", "r:enable"}));
    Engine::Frame();
    EXPECT_EQ(calls.back(), "r:update");
    EXPECT_EQ(calls[2], "r:start");
}

TEST_F(LifecycleTest, ExecutionOrderStartsEarlyTypesFirst) {
    auto late = Object::Create("late").AddComponent<Recorder>();
    late->tag = "late";
    auto early = Object::Create("early").AddComponent<Early>();
    early->tag = "early";
    // Drops the create and enable lines. They were written inside AddComponent, before the tags
    // were set, and so carry the default tag.
    calls.clear();
    Engine::Frame();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "early:start");
    EXPECT_EQ(calls[1], "late:start");
}

TEST_F(LifecycleTest, BatchRunsEveryCreateBeforeAnyEnable) {
    // Inside a batch the hooks wait for EndBatch, so the tags set below are already in place when
    // the hooks write their lines. With all creates done first, an enable hook can rely on the
    // other objects of the batch.
    World::BeginBatch();
    auto a = Object::Create("a").AddComponent<Recorder>();
    a->tag = "a";
    auto b = Object::Create("b").AddComponent<Recorder>();
    b->tag = "b";
    EXPECT_TRUE(calls.empty());
    World::EndBatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "b:create", "a:enable", "b:enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesGoNone) {
    auto o = Object::Create("a");
    auto child = Object::Create("child", o.transform());
    auto r = child.AddComponent<Recorder>();
    Engine::Frame();
    calls.clear();
    Object::Destroy(o);
    // Destroy only marks the object. Handles to it and to its child's component stay usable until
    // the frame ends.
    EXPECT_TRUE(o.IsAlive());
    EXPECT_TRUE(r);
    Engine::Frame();
    EXPECT_FALSE(o.IsAlive());
    EXPECT_FALSE(child.IsAlive());
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Get(), nullptr);
    // The update of the destroying frame still ran, then disable and destroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:update", "r:disable", "r:destroy"}));
    // A new object in the freed slot is not reachable through the old handle.
    auto fresh = Object::Create("b");
    EXPECT_FALSE(o.IsAlive());
    EXPECT_NE(fresh.InstanceId(), o.InstanceId());
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesScaledTime) {
    auto o = Object::Create("a");
    Object::Destroy(o, 0.5f);
    // Stops at 0.4 of the 0.5 seconds, so the object must still live. The next run brings the
    // total to 0.6, past the delay.
    Engine::RunSeconds(0.4f);
    EXPECT_TRUE(o.IsAlive());
    Engine::RunSeconds(0.2f);
    EXPECT_FALSE(o.IsAlive());
}

TEST_F(LifecycleTest, DestroyOneComponentLeavesTheObject) {
    auto o = Object::Create("a");
    auto r = o.AddComponent<Recorder>();
    // Passing the component handle instead of the object removes just that component.
    Object::Destroy(r);
    Engine::Frame();
    EXPECT_TRUE(o.IsAlive());
    EXPECT_FALSE(r);
    EXPECT_FALSE(o.GetComponent<Recorder>());
}

TEST_F(LifecycleTest, FailingHookIsLoggedAndFrameGoesOn) {
    LogCapture log;
    Object::Create("bad").AddComponent<Thrower>();
    Object::Create("good").AddComponent<Recorder>();
    Engine::RunFrames(2);
    // The component that throws is not switched off: it throws in both frames and is logged twice.
    // The other one still gets its update in both.
    EXPECT_EQ(log.Count(LogLevel::Exception), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:update"), 2);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSingleSceneLoads) {
    std::vector<std::string> known{"One", "Two"};
    SceneManager::SetPopulator(
        [](const std::string& name) {
            Object::Create(name + "-root");
            return true;
        },
        [&](const std::string& name) { return std::find(known.begin(), known.end(), name) != known.end(); });
    auto early = Object::Create("made-before-first-scene");
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    // An object made before any scene joins the first one loaded. It therefore goes when "Two"
    // replaces "One", while the kept object stays.
    EXPECT_EQ(early.GetScene().Name(), "One");
    auto kept = Object::Create("kept");
    kept.KeepAcrossLoads();
    auto root = Object::Find("One-root");
    ASSERT_TRUE(root);
    SceneManager::LoadScene("Two");
    EXPECT_TRUE(root.IsAlive());  // queued to the end of the frame
    Engine::Frame();
    EXPECT_FALSE(root.IsAlive());
    EXPECT_FALSE(early.IsAlive());
    EXPECT_TRUE(kept.IsAlive());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Two");
    EXPECT_TRUE(Object::Find("Two-root"));

    LogCapture log;
    // The second callback does not know this name, so the load is refused, the name is logged and
    // the active scene stays.
    EXPECT_FALSE(SceneManager::LoadSceneNow("Missing"));
    EXPECT_TRUE(log.ContainsPart("Missing"));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Two");
}

TEST_F(LifecycleTest, ResetDropsStartUpHooksAddedAfterTheEngineRan) {
    int runs = 0;
    Engine::AddStartupHook([&runs] { ++runs; });
    Engine::Frame();
    Engine::Frame();
    // A start-up hook runs in the first frame only, not in each one.
    EXPECT_EQ(runs, 1);
    Engine::Reset();
    Engine::Frame();
    // The hook refers to a local variable of this test. If it outlived the reset, a later test's
    // first frame would write to a variable that no longer exists.
    EXPECT_EQ(runs, 1);
}

}  // namespace
