/*
 * Exercises the full-screen blinds: their single kept canvas, the start colour, the fade in with
 * its event, the way back and the forced hide. Started fetches the canvas and runs one frame so
 * that it has its start colour, after which the tests start a fade, run a counted number of frames
 * and read the image's alpha and touch blocking. The duration given to a show covers both
 * directions, so half of it, at 60 frames a second, is the frame count to opaque. Auto mode
 * decides whether the way back follows by itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneData.h"
#include "engine/ui/Canvas.h"
#include "toolkit/scenes/ScreenTransition.h"

using namespace engine;
using toolkit::ScreenTransition;

namespace {

class ScreenTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Screen::SetSize(1440, 1080);
        SceneData::Install();
        SceneData::SetStrict(true);
        SceneData::AddScene("Old", R"({"objects": []})");
        SceneData::AddScene("Next", R"({"objects": []})");
        ASSERT_TRUE(SceneManager::LoadSceneNow("Old"));
    }
    void TearDown() override { Engine::Reset(); }

    // The kept canvas, started.
    static Ref<ScreenTransition> Started() {
        // Instance creates the canvas if there is none yet, and the frame lets it take its start
        // colour. Tests that set the authored fields must do so between these two calls and
        // therefore don't use this helper.
        auto blinds = ScreenTransition::Instance();
        Engine::Frame();
        return blinds;
    }
    // Inside the next frame, as a wired button would.
    static void InNextFrame(std::function<void()> work) {
        // Capturing work by reference is sound because the hook is removed before this function
        // returns. The exchange empties work before calling it, so it runs once even if the hook
        // is called again.
        int hook = Engine::AddHook(Phase::PreUpdate, [&work] {
            if (work) std::exchange(work, nullptr)();
        });
        Engine::Frame();
        Engine::RemoveHook(hook);
    }
    static float Alpha(const Ref<ScreenTransition>& b) { return b->ImageForTransition()->GetAlpha(); }
    static bool Blocks(const Ref<ScreenTransition>& b) { return b->ImageForTransition()->RaycastTarget(); }

    LogCapture log;
};

TEST_F(ScreenTransitionTest, OneKeptCanvasAboveTheSceneTransitionCanvas) {
    auto blinds = ScreenTransition::Instance();
    ASSERT_TRUE(blinds);
    EXPECT_EQ(ScreenTransition::Instance(), blinds);
    EXPECT_EQ(blinds->object().Name(), "[=ScreenTransition= Controller]");
    Engine::Frame();
    EXPECT_EQ(blinds->GetComponent<Canvas>()->SortingOrder(), 30000);
    EXPECT_EQ(blinds->ImageForTransition()->GetColor(), Color(0, 0, 0, 0)) << "authored black, clear";
    EXPECT_FALSE(Blocks(blinds));

    ASSERT_TRUE(SceneManager::LoadSceneNow("Next"));
    EXPECT_TRUE(blinds) << "kept across scene loads";
    // Asking repeatedly and changing the scene must not leave a second canvas behind.
    EXPECT_EQ(Object::FindAll<ScreenTransition>().size(), 1u);
}

TEST_F(ScreenTransitionTest, StartColourFollowsTheAuthoredChoice) {
    const Color custom(0.2f, 0.4f, 0.6f, 0.8f);
    struct Case {
        ScreenTransition::OriginColorToFade mode;
        Color expected;
    };
    // Black and white start with alpha 0, while a custom colour is taken as it is, here with its
    // alpha of 0.8.
    for (Case c : {Case{ScreenTransition::OriginColorToFade::Black, Color(0, 0, 0, 0)},
                   Case{ScreenTransition::OriginColorToFade::White, Color(1, 1, 1, 0)},
                   Case{ScreenTransition::OriginColorToFade::Custom, custom}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The colour is chosen when the canvas starts, so each case needs one that has not
        // started.
        SetUp();
        auto blinds = ScreenTransition::Instance();
        blinds->originColorToFade = c.mode;
        blinds->originColor = custom;
        Engine::Frame();
        EXPECT_EQ(blinds->ImageForTransition()->GetColor(), c.expected);
    }
}

// ShowBlinds(2, red): red from clear, opaque after 1 s with the event, then (in auto mode) back
// to clear over the next second; touches caught throughout.
TEST_F(ScreenTransitionTest, BlindsFadeInRaiseTheEventAndFadeBackOnlyInAutoMode) {
    const Color red(1, 0, 0, 1);
    for (bool autoMode : {true, false}) {
        SCOPED_TRACE(autoMode);
        SetUp();
        auto blinds = Started();
        ScreenTransition::AutoMode(autoMode);
        std::vector<int64_t> fadedOutAt;
        float alphaAtEvent = -1;
        // The alpha is read inside the handler, because in auto mode the way back would already
        // have changed it by the time a later check ran.
        ScreenTransition::OnFadeOut().Add([&] {
            fadedOutAt.push_back(Time::FrameCount());
            alphaAtEvent = Alpha(blinds);
        });
        int64_t start = -1;
        InNextFrame([&] {
            // Taken in the frame of the call, so the difference to the event's frame is the pure
            // length of the fade.
            start = Time::FrameCount();
            blinds->StartShowBlinds(2, red);
        });
        EXPECT_EQ(blinds->ImageForTransition()->GetColor(), Color(1, 0, 0, 0));
        EXPECT_TRUE(Blocks(blinds));

        bool blockedUntilEvent = true;
        // The call's frame counts as 0, so these are frames 1 to 60 and the event falls in the
        // last of them.
        for (int i = 0; i < 60; ++i) {
            Engine::Frame();
            if (fadedOutAt.empty()) blockedUntilEvent = blockedUntilEvent && Blocks(blinds);
        }
        ASSERT_EQ(fadedOutAt.size(), 1u);
        EXPECT_EQ(fadedOutAt[0] - start, 60) << "one second of 60 frames";
        EXPECT_TRUE(blockedUntilEvent);
        EXPECT_NEAR(alphaAtEvent, 1.0f, 1e-3);

        Engine::RunFrames(30);
        if (autoMode) {
            EXPECT_GT(Alpha(blinds), 0.0f) << "half way back";
            EXPECT_LT(Alpha(blinds), 1.0f);
            EXPECT_TRUE(Blocks(blinds));
            // 30 + 31 = 61 frames since the event, one more than the way back of 60 needs.
            Engine::RunFrames(31);
            EXPECT_EQ(Alpha(blinds), 0.0f);
            EXPECT_FALSE(Blocks(blinds));
        } else {
            // Longer than the 60 frames of a way back, so one started by mistake would have
            // cleared the screen.
            Engine::RunFrames(90);
            EXPECT_EQ(blinds->ImageForTransition()->GetColor(), red) << "stays until hidden";
            EXPECT_TRUE(Blocks(blinds));
            // Hiding takes half of the given time as well: 0.5 s, or 30 frames, and one to spare.
            blinds->StartHideBlinds(1);
            Engine::RunFrames(31);
            EXPECT_EQ(Alpha(blinds), 0.0f);
            EXPECT_FALSE(Blocks(blinds));
        }
        // Neither the automatic way back nor the hide raises the event again.
        EXPECT_EQ(fadedOutAt.size(), 1u);
    }
}

TEST_F(ScreenTransitionTest, WithoutAColourTheBlindsAreWhite) {
    auto blinds = Started();
    // Without auto mode the blinds stay opaque, so the colour can be read after the fade in.
    // SetMode and the static AutoMode share one setting.
    blinds->SetMode(false);
    EXPECT_FALSE(ScreenTransition::AutoMode());
    blinds->StartShowBlinds();
    Engine::RunFrames(31);
    EXPECT_EQ(blinds->ImageForTransition()->GetColor(), Color(1, 1, 1, 1));
}

// A fade started over a running one replaces it: the old one's end neither lets touches
// through nor starts a way back in the middle of the new one.
TEST_F(ScreenTransitionTest, NewBlindsReplaceTheRunningOnes) {
    auto blinds = Started();
    int events = 0;
    ScreenTransition::OnFadeOut().Add([&] { ++events; });
    blinds->StartShowBlinds(1);
    Engine::RunFrames(40);  // opaque at 30, now on the way back until 60
    ASSERT_EQ(events, 1);
    blinds->StartShowBlinds(1);

    bool blockedUntilEvent = true;
    std::vector<float> alphas;
    // The replaced way back would have ended at its frame 60, which is the 20th frame of this loop
    // (40 + 20).
    for (int i = 0; i < 30; ++i) {
        Engine::Frame();
        alphas.push_back(Alpha(blinds));
        // The second event makes the count 2, and from then on blocking is no longer sampled.
        if (events == 1) blockedUntilEvent = blockedUntilEvent && Blocks(blinds);
    }
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(blockedUntilEvent) << "the replaced way back ended at frame 60 without unblocking";
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]) << "no second fade pulls it back";
    Engine::RunFrames(31);
    EXPECT_EQ(Alpha(blinds), 0.0f);
    EXPECT_FALSE(Blocks(blinds));
    EXPECT_EQ(events, 2);
}

TEST_F(ScreenTransitionTest, ForceToHideSwitchesTheCanvasOff) {
    auto blinds = Started();
    blinds->StartShowBlinds(1);
    blinds->ForceToHide();
    EXPECT_FALSE(blinds->object().ActiveSelf());
    // Covers the whole second the show would have lasted, so a fade still working on the inactive
    // canvas would have had time to log an error.
    Engine::RunFrames(90);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

}  // namespace
