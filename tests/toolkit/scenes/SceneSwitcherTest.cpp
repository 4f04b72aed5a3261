/*
 * Drives a scene change from a button press, one engine frame at a time, and checks what a player
 * would see: the fade to opaque, the load behind it, the fade back and the moment touches pass
 * again. PressInNextFrame starts the change; Follow then samples the transition canvas and the
 * active scene after each frame and returns a Trace whose frame numbers the tests compare. Follow
 * counts from its own call, so frames run between the press and the call have to be added back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneData.h"
#include "engine/ui/Button.h"
#include "frame/scenes/SceneTransition.h"
#include "toolkit/scenes/SceneSwitcher.h"

using namespace engine;
using frame::SceneTransition;
using toolkit::SceneSwitcher;

namespace {

// The old scene holds two buttons wired to one switcher, as authored menus do.
constexpr const char* kOldScene = R"({"objects": [
  {"name": "Switcher", "id": 1, "components": [{"type": "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.SceneSwitcher", "id": 2}]},
  {"name": "ToTarget", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Button",
    "fields": {"onClick": [{"target": 2, "method": "GoToScene", "arg": "Target"}]}}]},
  {"name": "ToOther", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Button",
    "fields": {"onClick": [{"target": 2, "method": "GoToScene", "arg": "Other"}]}}]}
]})";

class SceneSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        dir_ = std::filesystem::temp_directory_path() / ("switcher-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        oldData_ = Files::PersistentDataPath();
        Files::SetPersistentDataPath(dir_ / "data");
        Preferences::SetFilePath(dir_ / "prefs.json");
        Screen::SetSize(1440, 1080);
        SceneData::Install();
        SceneData::SetStrict(true);
        SceneData::AddScene("Old", kOldScene);
        SceneData::AddScene("Target", R"({"objects": []})");
        SceneData::AddScene("Other", R"({"objects": []})");
        ASSERT_TRUE(SceneManager::LoadSceneNow("Old"));
        canvas = SceneTransition::_instance();
        ASSERT_TRUE(canvas);
        // This frame comes before the recording begins, so start-up work stays out of the results.
        // The listener below is added after Old was loaded, so loaded holds the scenes of later
        // loads.
        Engine::Frame();
        // SetUp also runs inside a test's loop, where names from the previous case would otherwise
        // remain.
        loaded.clear();
        SceneManager::SceneLoaded().Add([this](Scene scene, LoadMode) { loaded.push_back(scene.Name()); });
        Audio::ClearPlayLog();
    }
    void TearDown() override {
        Engine::Reset();
        Files::SetPersistentDataPath(oldData_);
        std::filesystem::remove_all(dir_);
    }

    // Presses inside a frame, where the event system delivers taps.
    static void PressInNextFrame(const char* buttonName) {
        auto button = Object::Find(buttonName).GetComponent<Button>();
        // A failed assertion returns from this helper alone; the calling test goes on and fails at
        // its own checks.
        ASSERT_TRUE(button);
        // The lambda is mutable because it empties its own copy of the reference after the press,
        // so another call of the hook would not press twice.
        int hook = Engine::AddHook(Phase::PreUpdate, [button]() mutable {
            if (button) button->Press();
            button.Reset();
        });
        Engine::Frame();
        Engine::RemoveHook(hook);
    }

    float Alpha() const { return canvas->imageForTransition()->GetAlpha(); }
    bool Blocks() const { return canvas->imageForTransition()->RaycastTarget(); }

    Ref<SceneTransition> canvas;
    std::vector<std::string> loaded;
    LogCapture log;

private:
    std::filesystem::path dir_, oldData_;
};

// Frame by frame, counted from the frame of the press.
struct Trace {
    // -1 stands for "not seen"; real frames are counted from 1.
    int opaqueAt = -1, loadedAt = -1, clearAt = -1, unblockedAt = -1;
    bool blockedWhileOld = true;
    float alphaAtLoad = -1;
    std::vector<float> alphas;
};

// Samples after each frame and stops at the first unblocked frame behind the load. If that never
// comes, it gives up after limit frames, 2 s by default, and leaves the unseen marks at -1.
Trace Follow(const Ref<SceneTransition>& canvas, int limit = 120) {
    Trace t;
    auto alpha = [&] { return canvas->imageForTransition()->GetAlpha(); };
    auto blocks = [&] { return canvas->imageForTransition()->RaycastTarget(); };
    for (int frame = 1; frame <= limit; ++frame) {
        Engine::Frame();
        t.alphas.push_back(alpha());
        bool old = SceneManager::ActiveScene().Name() == "Old";
        // One unblocked frame makes this false for the rest of the trace.
        if (old) t.blockedWhileOld = t.blockedWhileOld && blocks();
        if (t.opaqueAt < 0 && alpha() == 1.0f) t.opaqueAt = frame;
        if (t.loadedAt < 0 && !old) {
            t.loadedAt = frame;
            t.alphaAtLoad = alpha();
        }
        // The screen is also clear before the fade in, so a clear or unblocked frame counts only
        // once the load has been seen.
        if (t.loadedAt >= 0 && t.clearAt < 0 && alpha() == 0.0f) t.clearAt = frame;
        if (t.loadedAt >= 0 && t.unblockedAt < 0 && !blocks()) {
            t.unblockedAt = frame;
            break;
        }
    }
    return t;
}

TEST_F(SceneSwitcherTest, FadesToOpaqueLoadsBehindTheFadeAndGivesTheScreenBack) {
    PressInNextFrame("ToTarget");
    EXPECT_TRUE(Blocks()) << "touches are caught from the press on";
    EXPECT_EQ(canvas->imageForTransition()->GetColor(), Color(1, 1, 1, Alpha())) << "white, as no colour is given";
    Trace t = Follow(canvas);

    // At 60 frames a second: 0.25 s to opaque, held until a frame and 0.25 s after the fade
    // began, the load in that frame, then 0.25 s back to clear and touches let through a frame
    // later.
    EXPECT_EQ(t.opaqueAt, 15);
    EXPECT_EQ(t.loadedAt, 16);
    EXPECT_EQ(t.alphaAtLoad, 1.0f) << "the scene changes behind an opaque screen";
    EXPECT_TRUE(t.blockedWhileOld);
    // 16 frames after the load: the 15 of the fade back and one more.
    EXPECT_EQ(t.clearAt, 32);
    EXPECT_EQ(t.unblockedAt, 33);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Target");
    EXPECT_EQ(loaded, std::vector<std::string>{"Target"});
    EXPECT_EQ(canvas->previouSceneName, "Old");
    EXPECT_FALSE(Object::FindFirst<SceneSwitcher>()) << "the switcher went with its scene";
    ASSERT_EQ(Audio::PlayLog().size(), 1u);
    EXPECT_EQ(Audio::PlayLog()[0].clip, "scene_transition");
}

TEST_F(SceneSwitcherTest, SecondSwitchDuringTheFirstIsRefusedAndTheFirstRunsUndisturbed) {
    struct Case {
        const char* name;
        // 0 calls the switcher directly after the press frame; other values run that many frames
        // and then press the second button, which takes a frame of its own.
        int framesBetween;  // after the first press
    };
    for (Case c : {Case{"same frame", 0}, Case{"while fading in", 8}, Case{"while opaque", 14}}) {
        SCOPED_TRACE(c.name);
        // Each case needs the Old scene and an idle canvas again, so the fixture is rebuilt here
        // and torn down at the end of the loop.
        SetUp();
        PressInNextFrame("ToTarget");
        Engine::RunFrames(c.framesBetween);
        log.Clear();
        if (c.framesBetween == 0) Object::FindFirst<SceneSwitcher>()->GoToScene("Other");
        else PressInNextFrame("ToOther");
        EXPECT_TRUE(log.Contains("SceneSwitcher: a scene change is already running, Other is not loaded"));

        Trace t = Follow(canvas);
        // Follow starts late by the frames already run. With 8 between, 8 + 1 have passed and the
        // load shows up at 7, giving 7 + 8 + 1 = 16; in the same-frame case nothing is added.
        EXPECT_EQ(t.loadedAt + c.framesBetween + (c.framesBetween ? 1 : 0), 16) << "the first keeps its timing";
        EXPECT_EQ(t.unblockedAt + c.framesBetween + (c.framesBetween ? 1 : 0), 33);
        EXPECT_TRUE(t.blockedWhileOld);
        // Longer than a whole change of 33 frames, so a second switch that was merely postponed
        // would show up in the checks below.
        Engine::RunSeconds(2);
        EXPECT_EQ(SceneManager::ActiveScene().Name(), "Target");
        EXPECT_EQ(loaded, std::vector<std::string>{"Target"});
        EXPECT_EQ(Alpha(), 0.0f);
        EXPECT_FALSE(Blocks());
        EXPECT_EQ(Audio::PlayLog().size(), 1u);
        TearDown();
    }
}

TEST_F(SceneSwitcherTest, ASwitchAfterTheFirstHasEndedIsTaken) {
    PressInNextFrame("ToTarget");
    // 90 frames, well past the 33 a change takes.
    Engine::RunSeconds(1.5f);
    ASSERT_EQ(SceneManager::ActiveScene().Name(), "Target");
    // The switcher of the old scene was destroyed with it, so the second change needs a new one.
    auto later = Object::Create("Switcher").AddComponent<SceneSwitcher>();
    later->GoToScene("Other");
    Engine::RunSeconds(1.5f);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Other");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Target", "Other"}));
    EXPECT_FALSE(log.ContainsPart("already running"));
}

}  // namespace
