/*
 * Tests the canvas that covers the screen during a scene change: its lifetime, fades, colours,
 * sound, touch blocking and ready-made loads. The tests get the canvas through its static accessor
 * and run a frame so that it starts, then call it and step frames while watching the alpha and the
 * raycast flag of its image. Those two values tell whether the screen has been given back: alpha 0
 * and no blocking. Tests with several cases boot again for those that need a new canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchInputModule.h"
#include "frame/scenes/SceneTransition.h"

using namespace engine;
using frame::SceneTransition;

namespace {

using SceneTransitionTest = SceneTest;

// The accessor makes the canvas on demand and afterwards returns the same one, until that one is
// destroyed.
TEST_F(SceneTransitionTest, OneKeptCanvasAboveEverythingMadeAgainAfterItIsDestroyed) {
    auto canvas = SceneTransition::_instance();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(SceneTransition::_instance(), canvas);
    EXPECT_EQ(canvas->object().Name(), "[Scene Transition Controller]");
    // The sorting order is looked at after this frame, because the canvas sets it when it starts.
    Engine::Frame();
    EXPECT_EQ(canvas->GetComponent<Canvas>()->SortingOrder(), 9999);
    EXPECT_EQ(canvas->previouSceneName, "Old");

    ASSERT_TRUE(SceneManager::LoadSceneNow("Target"));
    ASSERT_TRUE(canvas) << "kept across scene loads";
    EXPECT_EQ(SceneTransition::_instance(), canvas);
    EXPECT_EQ(Object::FindAll<SceneTransition>().size(), 1u);

    // Read before the destruction, since the object cannot be asked afterwards. A different id
    // proves that a new canvas was made.
    uint64_t first = canvas->object().InstanceId();
    Object::Destroy(canvas->object());
    Engine::Frame();
    auto again = SceneTransition::_instance();
    ASSERT_TRUE(again);
    EXPECT_NE(again->object().InstanceId(), first);
}

// Fades started inside a frame, as the scene manager starts them, at 60 frames a second.
TEST_F(SceneTransitionTest, FadeTweensHalfTheDurationAndEndsAFrameAndThatHalfAfterItBegan) {
    // At 60 frames a second half of 0.25 s is 7.5 frames, so the image is opaque after 8, and the
    // end is announced one frame later, after 9. Half of 1 s gives 30 and 31. With zero duration
    // the alpha is 1 at once, but the end still comes only after 2 frames.
    struct Case {
        float duration;
        int opaqueAfter;  // frames after the start until the alpha is 1
        int endsAfter;    // frames after the start until FadeEnded
    };
    for (Case c : {Case{0.25f, 8, 9}, Case{1.0f, 30, 31}, Case{0.0f, 0, 2}}) {
        SCOPED_TRACE(c.duration);
        Boot();
        auto canvas = StartedCanvas();
        int64_t started = -1, ended = -1;
        std::vector<float> startedWith, endedWith;
        canvas->FadeStarted.Add([&](float to) {
            started = Time::FrameCount();
            startedWith.push_back(to);
        });
        canvas->FadeEnded.Add([&](float to) {
            ended = Time::FrameCount();
            endedWith.push_back(to);
        });
        float alphaRightAfterStart = -1;
        // The hook runs in every frame, so it leaves early once the fade has started. The start is
        // recorded by the FadeStarted listener above, which makes the listeners a precondition of
        // this hook.
        int hook = Engine::AddHook(Phase::EarlyUpdate, [&] {
            if (started >= 0) return;
            auto* t = canvas.Get();
            Routines::Start(t, t->FadeIn(c.duration));
            alphaRightAfterStart = FadeAlpha(canvas);
        });
        int opaqueAt = -1;
        for (int frame = 0; frame <= 40 && ended < 0; ++frame) {
            Engine::Frame();
            // Read after the frame, when the count has already moved on by one; taking one off
            // gives the frame in which the alpha got there. Only the first such frame is kept.
            if (opaqueAt < 0 && FadeAlpha(canvas) == 1.0f) opaqueAt = static_cast<int>(Time::FrameCount() - 1 - started);
        }
        Engine::RemoveHook(hook);
        // Both events carry the alpha the fade is heading for, and each is raised exactly once.
        EXPECT_EQ(startedWith, std::vector<float>{1});
        EXPECT_EQ(endedWith, std::vector<float>{1});
        EXPECT_EQ(ended - started, c.endsAfter);
        EXPECT_EQ(opaqueAt, c.opaqueAfter);
        if (c.duration == 0) {
            EXPECT_EQ(alphaRightAfterStart, 1.0f) << "a zero-length fade writes its end at once";
        }
    }
}

TEST_F(SceneTransitionTest, ImageColourWhenSetAndWhenTheCanvasStarts) {
    auto canvas = StartedCanvas();
    struct SetCase {
        std::optional<Color> given;
        Color expected;
    };
    // Setting a colour keeps its red, green and blue but clears the alpha, and no colour means
    // white. The alpha is put to 1 before each call, so the 0 afterwards must come from the call.
    for (SetCase c : {SetCase{std::nullopt, Color(1, 1, 1, 0)}, SetCase{Color::Black(), Color(0, 0, 0, 0)},
                      SetCase{Color(0.2f, 0.4f, 0.6f, 0.7f), Color(0.2f, 0.4f, 0.6f, 0)}}) {
        canvas->imageForTransition()->SetAlpha(1);
        canvas->SetTransitionImageColor(c.given);
        EXPECT_EQ(canvas->imageForTransition()->GetColor(), c.expected);
    }

    struct StartCase {
        SceneTransition::OriginColorToFade mode;
        Color expected;
    };
    const Color custom(0.2f, 0.4f, 0.6f, 0.8f);
    // Black and white start out clear, while the custom colour keeps its own alpha of 0.8. The
    // value 7 is outside the enumeration and ends up as clear white.
    for (StartCase c : {StartCase{SceneTransition::OriginColorToFade::Black, Color(0, 0, 0, 0)},
                        StartCase{SceneTransition::OriginColorToFade::White, Color(1, 1, 1, 0)},
                        StartCase{SceneTransition::OriginColorToFade::Custom, custom},
                        StartCase{static_cast<SceneTransition::OriginColorToFade>(7), Color(1, 1, 1, 0)}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Boot();
        // The mode and colour are set between the making of the canvas and its first frame,
        // because the colour is applied when it starts.
        auto fresh = SceneTransition::_instance();
        fresh->originColorToFade = c.mode;
        fresh->originColor = custom;
        Engine::Frame();
        EXPECT_EQ(fresh->imageForTransition()->GetColor(), c.expected);
    }
}

TEST_F(SceneTransitionTest, TransitionSoundIsAnInterfaceSoundAndMayBeMissing) {
    auto canvas = StartedCanvas();
    Audio::ClearPlayLog();
    canvas->PlayTransitionSound();
    ASSERT_EQ(Audio::PlayLog().size(), 1u);
    EXPECT_EQ(Audio::PlayLog()[0].clip, "scene_transition");
    EXPECT_EQ(Audio::PlayLog()[0].kind, PlayKind::Interface);
    EXPECT_EQ(Audio::PlayLog()[0].volume, 1.0f);
    EXPECT_FALSE(log.ContainsPart("There's no scene_transition sound"));

    // The same canvas from an assets folder without the clip.
    std::string assets = Assets::Root();
    std::string canvasTemplate = *Files::ReadText(std::filesystem::path(assets) / "templates/SceneTransitionCanvas.json");
    Boot();
    auto empty = std::filesystem::temp_directory_path() / ("scenes-test-no-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    Assets::SetRoot(empty.string());
    // The empty folder has no templates either, so the canvas template is handed over directly.
    // That leaves the clip as what the canvas misses.
    Templates::Add("SceneTransitionCanvas", canvasTemplate);
    // Cleared before the canvas is made, because the message about the missing sound comes at that
    // point and not when the sound is played.
    log.Clear();
    auto silent = SceneTransition::_instance();
    ASSERT_TRUE(silent);
    EXPECT_TRUE(log.Contains("There's no scene_transition sound in Resources folder. It's ok if it's done intentionally."));
    Audio::ClearPlayLog();
    silent->PlayTransitionSound();
    EXPECT_TRUE(Audio::PlayLog().empty());
    // The root is put back before the temporary folder is deleted, so later tests do not look for
    // assets there.
    Assets::SetRoot(assets);
    std::filesystem::remove_all(empty);
}

// Counts the taps that reach it.
class TapCounter : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(const PointerEvent&) override { ++taps; }
    int taps = 0;
};

// A button under the fade canvas counts taps: it gets the first, misses the one made while the
// image blocks, and gets the one after the block is lifted, so the count goes 1, 1, 2.
TEST_F(SceneTransitionTest, BlockedFadeImageCatchesEveryTouch) {
    auto canvas = StartedCanvas();
    Object es = Object::Create("EventSystem");
    auto system = es.AddComponent<EventSystem>();
    es.AddComponent<TouchInputModule>();
    Object menu = Object::Create("Menu");
    menu.AddComponent<Canvas>();
    menu.AddComponent<GraphicRaycaster>();
    Object button = Object::Create("Button", menu.transform());
    auto rect = button.AddComponent<RectTransform>();
    // Anchors from corner to corner and no extra size stretch the button over its whole parent, so
    // a tap in the middle must hit it unless something lies above.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    button.AddComponent<UiImage>();
    auto counter = button.AddComponent<TapCounter>();
    Engine::Frame();

    // The centre of the 1440 by 1080 screen set by the fixture.
    const Vector2 middle{720, 540};
    // Down and up are put in separate frames, so that the press and the release are each processed
    // on their own.
    auto tap = [&] {
        Input::TouchDown(0, middle);
        Engine::Frame();
        Input::TouchUp(0, middle);
        Engine::Frame();
    };
    tap();
    EXPECT_EQ(counter->taps, 1);

    canvas->SetRaycastTarget(true);
    tap();
    EXPECT_EQ(counter->taps, 1);
    // Asks the event system directly, which shows that the tap went to the fade image and was not
    // simply lost.
    EXPECT_EQ(system->RaycastFirst(middle).object, canvas->imageForTransition()->object());

    canvas->SetRaycastTarget(false);
    tap();
    EXPECT_EQ(counter->taps, 2);
}

// Starts a ready-made load from its own object in the old scene, as the callers do.
class LoadCaller : public Component {};

TEST_F(SceneTransitionTest, ReadyMadeLoadsFadeLoadAndGiveTheScreenBack) {
    enum class Kind { AsyncWithTransition, WithTransition, WithTransitionTransparent };
    struct Case {
        Kind kind;
        // The highest alpha seen on the way. The transparent kind stays at 0 throughout, so there
        // the touch block is what shows that a change is running.
        float darkest;
    };
    for (Case c : {Case{Kind::AsyncWithTransition, 1}, Case{Kind::WithTransition, 1},
                   Case{Kind::WithTransitionTransparent, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Boot();
        auto canvas = StartedCanvas();
        // Lives in the old scene and is destroyed with it. In the first kind it also owns the
        // routine, so the fade back has to go on without it.
        auto caller = Object::Create("Caller").AddComponent<LoadCaller>();
        Audio::ClearPlayLog();
        if (c.kind == Kind::AsyncWithTransition)
            Routines::Start(caller.Get(), canvas->LoadSceneAsyncWithTransition("Target", 1));
        else
            canvas->LoadSceneWithTransition("Target", c.kind == Kind::WithTransitionTransparent, 1);
        EXPECT_TRUE(Blocks(canvas));
        EXPECT_EQ(canvas->imageForTransition()->GetColor(), Color(1, 1, 1, 0)) << "white when no colour is given";
        float darkest = 0;
        bool blockedUntilTheEnd = true;
        int frames = 0;
        // Both conditions are needed: the transparent kind has alpha 0 from the start, so the
        // alpha alone would end the loop before anything was loaded. The limit of 120 frames is 2
        // s.
        for (; frames < 120 && (Blocks(canvas) || FadeAlpha(canvas) > 0); ++frames) {
            Engine::Frame();
            darkest = std::max(darkest, FadeAlpha(canvas));
            // Touches must stay blocked for as long as the target is not the active scene; once it
            // is, the block may be lifted at any time.
            if (SceneManager::ActiveScene().Name() != "Target") blockedUntilTheEnd = blockedUntilTheEnd && Blocks(canvas);
        }
        EXPECT_LT(frames, 120);
        EXPECT_EQ(SceneManager::ActiveScene().Name(), "Target");
        EXPECT_FALSE(caller) << "the caller went with its scene";
        EXPECT_TRUE(blockedUntilTheEnd);
        EXPECT_NEAR(darkest, c.darkest, 1e-4);
        EXPECT_EQ(FadeAlpha(canvas), 0.0f);
        EXPECT_EQ(canvas->previouSceneName, "Old");
        ASSERT_EQ(Audio::PlayLog().size(), 1u);
        EXPECT_EQ(Audio::PlayLog()[0].clip, "scene_transition");
    }
}

// Names in the order the scene manager lists them, so the comparisons below check that order too.
static std::vector<std::string> LoadedScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < SceneManager::LoadedSceneCount(); ++i) names.push_back(SceneManager::GetLoadedScene(i).Name());
    return names;
}

// The caller stays: these changes keep its scene.
TEST_F(SceneTransitionTest, AdditiveLoadsUnloadsAndThePlainFadeGiveTheScreenBack) {
    enum class Kind { LoadWithTransition, UnloadWithTransition, Load, Unload, UnloadNotLoaded, FadeInOut };
    struct Case {
        Kind kind;
        std::vector<std::string> loadedAfter;
        float darkest;
        int actions;
        int sounds;
        int warnings;
    };
    const std::vector<std::string> both{"Old", "Other"}, old{"Old"};
    // The kinds with a transition darken the screen, play the sound and call the action once. The
    // plain kinds do none of these but still block touches, and the fade on its own darkens
    // without a sound. Unloading a scene that is not loaded costs one warning and still gives the
    // screen back.
    const Case cases[] = {
        {Kind::LoadWithTransition, both, 1, 1, 1, 0}, {Kind::UnloadWithTransition, old, 1, 1, 1, 0},
        {Kind::Load, both, 0, 0, 0, 0},               {Kind::Unload, old, 0, 0, 0, 0},
        {Kind::UnloadNotLoaded, old, 0, 0, 0, 1},     {Kind::FadeInOut, old, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Boot();
        auto canvas = StartedCanvas();
        // The unloading kinds need something to unload, so the second scene is put beside the old
        // one first.
        if (c.kind == Kind::UnloadWithTransition || c.kind == Kind::Unload) {
            ASSERT_TRUE(SceneManager::LoadSceneNow("Other", LoadMode::Additive));
        }
        auto caller = Object::Create("Caller").AddComponent<LoadCaller>();
        int actions = 0;
        auto action = [&actions] { ++actions; };
        Audio::ClearPlayLog();
        log.Clear();
        auto* t = canvas.Get();
        switch (c.kind) {
            case Kind::LoadWithTransition: Routines::Start(caller.Get(), t->LoadAdditiveSceneAsyncWithTransition("Other", 1, {}, action)); break;
            case Kind::UnloadWithTransition: Routines::Start(caller.Get(), t->UnloadAdditiveSceneAsyncWithTransition("Other", 1, {}, action)); break;
            case Kind::Load: Routines::Start(caller.Get(), t->LoadAdditiveSceneAsync("Other", 1)); break;
            case Kind::Unload: Routines::Start(caller.Get(), t->UnloadSceneAsync("Other", 1)); break;
            // Target is known to the scene data but was not loaded here, which is what leads to
            // the warning.
            case Kind::UnloadNotLoaded: Routines::Start(caller.Get(), t->UnloadSceneAsync("Target", 1)); break;
            case Kind::FadeInOut: Routines::Start(caller.Get(), t->TransitionFadeInOut()); break;
        }
        EXPECT_TRUE(Blocks(canvas));
        float darkest = 0;
        int frames = 0;
        for (; frames < 120 && (Blocks(canvas) || FadeAlpha(canvas) > 0); ++frames) {
            Engine::Frame();
            darkest = std::max(darkest, FadeAlpha(canvas));
        }
        EXPECT_LT(frames, 120);
        Engine::Frame();  // the caller's routine hears that the canvas's half ended
        EXPECT_TRUE(caller);
        EXPECT_EQ(LoadedScenes(), c.loadedAfter);
        EXPECT_EQ(SceneManager::ActiveScene().Name(), "Old");
        EXPECT_NEAR(darkest, c.darkest, 0.01);
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(static_cast<int>(Audio::PlayLog().size()), c.sounds);
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), c.warnings);
        // An additive change leaves the active scene alone, so the remembered name does not move
        // either.
        EXPECT_EQ(canvas->previouSceneName, "Old");
    }
}

}  // namespace
