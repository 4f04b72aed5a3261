/*
 * Tests whole scene changes made by the manager together with a real canvas and lifetime
 * controller. A trace collects what happens into one ordered list, partly from events and partly
 * by polling, and the tests compare that list or the frame distances in it. Each test calls Build
 * after the engine has booted, requests a change and steps frames until the manager is free.
 * Disposables report to the trace through a static pointer, so only one trace can be current at a
 * time.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/task/Wait.h"
#include "frame/scenes/SceneLifeTimeController.h"
#include "frame/scenes/ScenesManager.h"

using namespace engine;
using namespace frame;

namespace {

// What a scene change does, in order, with the frame it happened in: log lines of the change,
// the transition sound, the touch block, fades, disposals and scene loads.
class ChangeTrace {
public:
    // Lets the disposables find the trace without being given it; null while there is none, and
    // then they note nothing.
    static inline ChangeTrace* current = nullptr;

    // Takes the sounds played so far and the present touch block as the starting point, so only
    // later changes are recorded.
    explicit ChangeTrace(Ref<SceneTransition> canvas) : canvas_(canvas) {
        current = this;
        soundsSeen_ = Audio::PlayLog().size();
        blocked_ = canvas->imageForTransition()->RaycastTarget();
        sink_ = Log::AddSink([this](const LogLine& line) {
            for (const char* part : {"Start loading scene", "Already loading", "Disposing active scene",
                                     "Initializing active scene"})
                if (line.text.starts_with(part)) Note(line.text);
        });
        canvas->FadeStarted.Add([this](float to) { Note(to == 1 ? "fade to opaque started" : "fade to clear started"); }, this);
        canvas->FadeEnded.Add([this](float to) { Note(to == 1 ? "fade to opaque ended" : "fade to clear ended"); }, this);
        SceneManager::SceneLoaded().Add([this](Scene scene, LoadMode) { Note("loaded " + scene.Name()); }, this);
    }
    // Every listener added above holds a pointer to this trace, so each must be removed here or it
    // would be called after the trace is gone. The canvas may have been destroyed earlier and is
    // therefore checked first.
    ~ChangeTrace() {
        Log::RemoveSink(sink_);
        SceneManager::SceneLoaded().RemoveAllOf(this);
        if (canvas_) {
            canvas_->FadeStarted.RemoveAllOf(this);
            canvas_->FadeEnded.RemoveAllOf(this);
        }
        current = nullptr;
    }

    void Note(const std::string& what) {
        // Looks for silent changes before adding the new entry, so they land ahead of it. That is
        // how "sound" and "input blocked" come before "fade to opaque started".
        Poll();
        lines.push_back(what);
        frames.push_back(Time::FrameCount());
    }
    // Changes that raise no event, looked at before every entry and after every frame.
    void Poll() {
        const auto& played = Audio::PlayLog();
        // The counter remembers how far the play log has been read, so a sound is reported once
        // however often this runs.
        for (; soundsSeen_ < played.size(); ++soundsSeen_)
            if (played[soundsSeen_].clip == "scene_transition") Add("sound");
        bool blocked = canvas_ && canvas_->imageForTransition()->RaycastTarget();
        if (blocked != blocked_) Add(blocked ? "input blocked" : "input unblocked");
        blocked_ = blocked;
    }
    // Gives the frame of the first match and -1 if there is none. For a line that occurs twice,
    // such as "Already loading Target", the later one is not considered.
    int64_t FrameOf(const std::string& what) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == what) return frames[i];
        return -1;
    }

    // Two lists of equal length: an entry and its frame share the same index, so they must be
    // added together.
    std::vector<std::string> lines;
    std::vector<int64_t> frames;

private:
    // Adds without polling, because Poll calls it and would otherwise call itself without end. The
    // frame written down is the one in which a change was noticed, so a polled entry can carry a
    // later frame than the change itself.
    void Add(const std::string& what) {
        lines.push_back(what);
        frames.push_back(Time::FrameCount());
    }
    Ref<SceneTransition> canvas_;
    size_t soundsSeen_ = 0;
    bool blocked_ = false;
    int sink_ = 0;
};

// A disposable of the old scene that takes some frames, or fails on the way.
class TracedDisposable : public Component, public IDisposableObjectOnScene {
public:
    enum class Failure { None, AtStart, WhileAwaited };
    TracedDisposable(int frames, Failure failure = Failure::None) : frames_(frames), failure_(failure) {}

    // Not a coroutine, so a failure at the start is thrown straight at the caller, before any task
    // exists. The count goes up first and therefore includes disposals that fail.
    Task<> DisposeAsync() override {
        ++disposals[object().Name()];
        if (failure_ == Failure::AtStart) throw std::runtime_error("cannot start");
        return Run();
    }
    // Static, so the counts survive the components that are destroyed with their scene. For the
    // same reason a test must clear it before it starts counting.
    static inline std::map<std::string, int> disposals;  // by object name

private:
    // A coroutine, so an exception thrown in here is carried by the task and reaches whoever
    // awaits it, some frames after the call.
    Task<> Run() {
        Trace(" started");
        co_await DelayFrames(frames_);
        if (failure_ == Failure::WhileAwaited) throw std::runtime_error("broke on the way");
        Trace(" done");
    }
    void Trace(const char* what) {
        if (ChangeTrace::current) ChangeTrace::current->Note("dispose " + object().Name() + what);
    }
    int frames_;
    Failure failure_;
};

class ScenesManagerTest : public SceneTest {
protected:
    // Must follow each boot, because the canvas belongs to the engine that is running. The manager
    // and the test share one controller, so what a test registers is what the manager disposes.
    void Build() {
        canvas = StartedCanvas();
        controller = std::make_shared<SceneLifeTimeController>();
        manager = std::make_shared<ScenesManager>(canvas, controller);
    }
    Ref<TracedDisposable> AddDisposable(const std::string& name, int frames,
                                        TracedDisposable::Failure failure = TracedDisposable::Failure::None) {
        auto d = Object::Create(name).AddComponent<TracedDisposable>(frames, failure);
        controller->RegisterDisposable(d);
        return d;
    }
    // Steps until the manager is free again; false when it is still busy after max frames.
    bool RunUntilFree(ChangeTrace* trace = nullptr, int max = 1200) {
        // 1200 frames are 20 s, which leaves room for the 10 s that a change may wait for
        // initialisations.
        for (int i = 0; i < max; ++i) {
            if (manager->CanLoadScene()) return true;
            Engine::Frame();
            if (trace) trace->Poll();
        }
        return manager->CanLoadScene();
    }
    void ExpectScreenGivenBack() {
        EXPECT_TRUE(manager->CanLoadScene());
        EXPECT_EQ(FadeAlpha(canvas), 0.0f);
        EXPECT_FALSE(Blocks(canvas));
    }

    Ref<SceneTransition> canvas;
    std::shared_ptr<SceneLifeTimeController> controller;
    std::shared_ptr<ScenesManager> manager;
};

TEST_F(ScenesManagerTest, SceneChangeRunsItsStepsInOrderAndRefusesASecondRequest) {
    Build();
    EXPECT_EQ(manager->MainMenuSceneName(), "MainMenu");
    EXPECT_EQ(manager->LoadingSceneName(), "LoadingScene");
    // Different lengths show that disposals overlap: both start before either is done, and the
    // change goes on only after the slower one.
    AddDisposable("Quick", 3);
    AddDisposable("Slow", 10);
    ChangeTrace trace(canvas);

    InNextFrame([&] {
        Forget(manager->LoadSceneAsync("Target"));
        EXPECT_FALSE(manager->CanLoadScene());
        Forget(manager->LoadSceneAsync("Other"));  // the same frame
    });
    trace.Poll();
    bool askedAgain = false;
    for (int i = 0; i < 600 && !manager->CanLoadScene(); ++i) {
        Engine::Frame();
        trace.Poll();
        // Waits for the loading scene, so this request arrives in the middle of the change and not
        // at its beginning. The flag limits it to one request, which keeps the expected list at
        // two refusals.
        if (!askedAgain && trace.FrameOf("loaded LoadingScene") >= 0) {
            Forget(manager->LoadSceneAsync("Other"));  // in the middle of the change
            askedAgain = true;
        }
    }

    const std::vector<std::string> expected{
        "Start loading scene. SceneName: Target",
        "sound",
        "input blocked",
        "fade to opaque started",
        "Already loading Target",
        "fade to opaque ended",
        "Disposing active scene",
        "dispose Quick started",
        "dispose Slow started",
        "dispose Quick done",
        "dispose Slow done",
        "loaded LoadingScene",
        "Already loading Target",
        "loaded Target",
        "Initializing active scene",
        "fade to clear started",
        "fade to clear ended",
        "input unblocked",
    };
    EXPECT_EQ(trace.lines, expected);
    EXPECT_TRUE(log.Contains("Already loading Target"));
    // Nine frames fit a 0.25 s fade: half of it is 7.5 frames, rounded up to 8, and one more
    // passes before the end is announced.
    EXPECT_EQ(trace.FrameOf("fade to opaque ended") - trace.FrameOf("fade to opaque started"), 9);
    EXPECT_EQ(trace.FrameOf("fade to clear ended") - trace.FrameOf("fade to clear started"), 9);
    EXPECT_GE(trace.FrameOf("fade to clear started") - trace.FrameOf("loaded Target"), 2);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Target");
    EXPECT_FALSE(SceneManager::FindLoaded("Other").IsValid());
    EXPECT_EQ(canvas->previouSceneName, "Old") << "the scene before the loading scene";
    ExpectScreenGivenBack();
}

// Ready means two frames after the newest scene-loaded notification and no initialisation
// left, or 10 s of waiting for those that are left.
TEST_F(ScenesManagerTest, ReadinessWaitsForInitialisationsAtMostTenSeconds) {
    struct Case {
        const char* name;
        // Two negative values mean different things: -2 registers nothing at all, while -1
        // registers an initialisation and leaves it pending.
        float unregisterAfter;  // seconds after the target loaded; < 0 never
        int fadeBackAfterMin;   // frames from the target's load to the fade back
        int fadeBackAfterMax;
        bool timedOut;
    };
    // At 60 frames a second 3 s are 180 frames and the 10 s limit is 600; the few frames above
    // that allow for the checks falling on whole frames. With nothing registered, just the two
    // skipped frames remain.
    for (Case c : {Case{"nothing registered", -2, 2, 2, false}, Case{"done after 3 s", 3, 180, 182, false},
                   Case{"never done", -1, 600, 603, true}}) {
        SCOPED_TRACE(c.name);
        Boot();
        Build();
        log.Clear();
        ChangeTrace trace(canvas);
        const std::string process = "ThemedItem-/Target/Lamp";
        double loadedAt = -1;
        // Registers inside the loaded notification, so the initialisation is in place before the
        // two frames are over and the scene could count as ready.
        SceneManager::SceneLoaded().Add([&](Scene scene, LoadMode) {
            if (scene.Name() != "Target") return;
            loadedAt = Time::SinceStartAsDouble();
            if (c.unregisterAfter != -2) controller->RegisterInitializable(process);
        });
        InNextFrame([&] { Forget(manager->LoadSceneAsync("Target")); });
        for (int i = 0; i < 1200 && !manager->CanLoadScene(); ++i) {
            Engine::Frame();
            trace.Poll();
            // The small margin keeps rounding in the clock from costing a frame. The condition
            // stays true in later frames, and the repeated calls do nothing because the name has
            // already been removed.
            if (c.unregisterAfter > 0 && loadedAt >= 0 && Time::SinceStartAsDouble() - loadedAt >= c.unregisterAfter - 1e-4)
                controller->UnRegisterInitializable(process);
            // Until the fade back starts, the screen must stay fully covered and blocked in every
            // frame after the load, not just at its end.
            if (trace.FrameOf("fade to clear started") < 0 && loadedAt >= 0) {
                EXPECT_EQ(FadeAlpha(canvas), 1.0f) << "opaque until ready";
                EXPECT_TRUE(Blocks(canvas));
            }
        }
        int64_t wait = trace.FrameOf("fade to clear started") - trace.FrameOf("loaded Target");
        EXPECT_GE(wait, c.fadeBackAfterMin);
        EXPECT_LE(wait, c.fadeBackAfterMax);
        bool timedOut = log.ContainsPart("initializables still pending: ThemedItem-/Target/Lamp");
        EXPECT_EQ(timedOut, c.timedOut);
        EXPECT_EQ(log.Count(LogLevel::Error), c.timedOut ? 1 : 0);
        ExpectScreenGivenBack();
    }
}

// A failing change is logged, the child is taken to the main menu when there is one, and the
// manager, the fade and the touches are given back.
TEST_F(ScenesManagerTest, FailingChangeGivesTheScreenBack) {
    using Failure = TracedDisposable::Failure;
    struct Case {
        const char* name;
        const char* scene;
        Failure disposal;
        bool menuLoads;
        // A scene that cannot be loaded leads to the main menu, and if that is broken too the
        // change ends in the loading scene. A failing disposal is only logged, and the change
        // still reaches its target.
        const char* endsIn;
        const char* logged;
    };
    for (Case c : {Case{"scene missing, the menu broken", "Nowhere", Failure::None, false, "LoadingScene",
                        "Return to 'MainMenu' failed"},
                   Case{"scene missing", "Nowhere", Failure::None, true, "MainMenu", "Scene change to 'Nowhere' failed"},
                   Case{"scene data bad", "Broken", Failure::None, true, "MainMenu", "Scene change to 'Broken' failed"},
                   Case{"disposal throws at start", "Target", Failure::AtStart, true, "Target", "cannot start"},
                   Case{"disposal throws on the way", "Target", Failure::WhileAwaited, true, "Target", "broke on the way"}}) {
        SCOPED_TRACE(c.name);
        Boot();
        // The component type does not exist, so this scene is known to the scene data but fails
        // while it is being built.
        SceneData::AddScene("Broken", R"({"objects": [{"name": "X", "components": [{"type": "No.Such.Type"}]}]})");
        if (c.menuLoads) AddEmptyScene("MainMenu");
        else SceneData::AddScene("MainMenu", R"({"objects": [{"name": "X", "components": [{"type": "No.Such.Type"}]}]})");
        Build();
        log.Clear();
        // The counts are static and would otherwise carry over from the case before.
        TracedDisposable::disposals.clear();
        // Kept, so a list left uncleared would dispose them again in the next change.
        AddDisposable("Failing", 2, c.disposal)->object().KeepAcrossLoads();
        AddDisposable("Healthy", 4)->object().KeepAcrossLoads();

        Forget(manager->LoadSceneAsync(c.scene));
        ASSERT_TRUE(RunUntilFree());
        EXPECT_TRUE(log.ContainsPart(c.logged));
        EXPECT_GE(log.CountAtLeast(LogLevel::Error), 1);
        EXPECT_EQ(SceneManager::ActiveScene().Name(), c.endsIn);
        ExpectScreenGivenBack();
        const std::map<std::string, int> once{{"Failing", 1}, {"Healthy", 1}};
        EXPECT_EQ(TracedDisposable::disposals, once) << "every disposal started, the failing one included";

        // The manager takes the next change, and the list was emptied.
        log.Clear();
        // A second, ordinary change shows that nothing of the failure is left: it ends in its
        // target, logs no error and leaves the disposal counts at one each.
        Forget(manager->LoadSceneAsync("Other"));
        ASSERT_TRUE(RunUntilFree());
        EXPECT_EQ(SceneManager::ActiveScene().Name(), "Other");
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
        EXPECT_EQ(TracedDisposable::disposals, once);
        ExpectScreenGivenBack();
    }
}

TEST_F(ScenesManagerTest, DestroyedCanvasIsMadeAgainForTheNextChange) {
    Build();
    // The manager was built with this canvas. After the destruction it has to work with a new one,
    // and the differing id shows that it is not the old one.
    uint64_t first = canvas->object().InstanceId();
    Object::Destroy(canvas->object());
    Engine::Frame();
    InNextFrame([&] { Forget(manager->LoadSceneAsync("Target")); });
    auto fresh = SceneTransition::_instance();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->object().InstanceId(), first);
    // One frame after the request the new canvas already blocks touches, so the change is using
    // it.
    EXPECT_TRUE(Blocks(fresh));
    ASSERT_TRUE(RunUntilFree());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Target");
    EXPECT_EQ(FadeAlpha(fresh), 0.0f);
    EXPECT_FALSE(Blocks(fresh));
}

}  // namespace
