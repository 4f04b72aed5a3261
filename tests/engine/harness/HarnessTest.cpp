/*
 * Checks the harness that other tests use to run the engine without a real device: loading scenes
 * from text, advancing frames by hand, injecting input and collecting log output. Two small
 * components act as probes placed in the scenes: one notes the input it sees each frame, the other
 * notes when it is created. Input is injected between steps and seen by components in the
 * following one. A new harness starts a fresh run, so hooks from an earlier one are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/harness/SampleComponents.h"
#include "engine/scene/Reflection.h"

using namespace engine;

namespace harnesstest {

// Notes what the input looks like each frame.
class InputNotes : public Component {
    ENGINE_REFLECT(InputNotes);

public:
    struct Frame {
        int touches = 0;
        TouchPhase phase = TouchPhase::Canceled;
        Vector2 position;
        bool back = false;
    };
    std::vector<Frame> frames;
    // Touch 0 is read only if there is one. In a frame without touches the phase keeps its
    // default, Canceled, and the position is not filled in.
    void Update() override {
        Frame f;
        f.touches = Input::TouchCount();
        if (f.touches > 0) {
            f.phase = Input::GetTouch(0).phase;
            f.position = Input::GetTouch(0).position;
        }
        f.back = Input::GetKeyDown(Key::Escape);
        frames.push_back(f);
    }
};

ENGINE_REGISTER(InputNotes, "Test.Harness.InputNotes") {}

}  // namespace harnesstest

namespace {

using harnesstest::InputNotes;

// The slider moves one unit per second along x, and its range of 100 is far beyond what the test
// covers.
const char* kScene = R"({"objects": [
    {"name": "Notes", "components": [{"type": "Test.Harness.InputNotes"}]},
    {"name": "Slider", "components": [{"type": "Engine.Harness.Mover", "fields": {"_velocity": [1, 0, 0], "_range": 100}}]}]})";

TEST(HarnessTest, LoadsASceneFromTextAndStepsDeterministically) {
    Harness h;
    ASSERT_TRUE(h.LoadSceneFromString(kScene));
    h.Step(60);
    EXPECT_EQ(Time::FrameCount(), 60);
    // Sixty steps of 1/60 second add up to one second. The tolerance allows for float rounding in
    // the sum.
    EXPECT_NEAR(Time::SinceStart(), 1.0f, 1e-4);
    // Start runs in the first frame, so the slider moves for all 60 of them.
    EXPECT_NEAR(h.Find("Slider").transform().Position().x, 1.0f, 1e-4);
    EXPECT_EQ(h.WarningCount(), 0);
}

TEST(HarnessTest, InjectedTouchesAndBackKeyReachComponents) {
    Harness h;
    ASSERT_TRUE(h.LoadSceneFromString(kScene));
    auto notes = Object::FindFirst<InputNotes>();
    ASSERT_TRUE(notes);
    h.TouchDown(0, {100, 200});
    h.Step();
    h.TouchMove(0, {120, 200});
    h.Step();
    h.TouchUp(0, {120, 210});
    h.Step();
    // The key counts as pressed for one frame. Stepping twice shows both sides: true in the fourth
    // note, false in the fifth.
    h.PressBack();
    h.Step(2);
    const auto& f = notes->frames;
    // Asserted before indexing: three touch steps and two for the back key give five notes.
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].phase, TouchPhase::Began);
    EXPECT_EQ(f[0].position, Vector2(100, 200));
    EXPECT_EQ(f[1].phase, TouchPhase::Moved);
    EXPECT_EQ(f[2].phase, TouchPhase::Ended);
    EXPECT_EQ(f[2].position, Vector2(120, 210));
    EXPECT_EQ(f[3].touches, 0);
    EXPECT_TRUE(f[3].back);
    EXPECT_FALSE(f[4].back);
}

TEST(HarnessTest, BadSceneIsRefusedAndLogged) {
    Harness h;
    // The second argument names the scene, and the log line combines it with the path of the
    // offending object: scenes/Bad.json and /A.
    EXPECT_FALSE(h.LoadSceneFromString(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "Bad"));
    EXPECT_TRUE(h.Logged("scenes/Bad.json: /A"));
    EXPECT_FALSE(h.Find("A"));
}

// Notes whether the start-up hooks had run when the scene built it.
class StartupWitness : public Component {
    ENGINE_REFLECT(StartupWitness);

public:
    // Points at the running test's list. While it is null the component records nothing, and it
    // must be cleared before that list goes out of scope.
    static inline std::vector<std::string>* order = nullptr;
    void OnCreate() override {
        if (order) order->push_back("scene");
    }
};

ENGINE_REGISTER(StartupWitness, "Test.Harness.StartupWitness") {}

TEST(HarnessTest, StartsLikeTheGameStartUpHooksFirstAndOnlyForItsOwnRun) {
    std::vector<std::string> order;
    StartupWitness::order = &order;
    {
        Harness h;
        // Added after the harness is built but before the scene is loaded. Loading has to run the
        // hook before it creates objects, which gives the order start-up, then scene.
        Engine::AddStartupHook([&order] { order.push_back("start-up"); });
        ASSERT_TRUE(h.LoadSceneFromString(R"({"objects": [{"name": "W", "components": [{"type": "Test.Harness.StartupWitness"}]}]})"));
        h.Step(2);
        EXPECT_EQ(order, (std::vector<std::string>{"start-up", "scene"}));
    }
    order.clear();
    {
        Harness next;  // the hook above went with the last reset
        next.Step(2);
        // This run loads no scene, so an entry could only have come from the old hook.
        EXPECT_TRUE(order.empty());
    }
    StartupWitness::order = nullptr;
}

}  // namespace
