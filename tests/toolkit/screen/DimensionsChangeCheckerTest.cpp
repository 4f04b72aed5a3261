/*
 * Drives a DimensionsChangeChecker through real engine frames and watches it from outside, by
 * counting listener calls and by searching the captured log. The first test is one time line of
 * resizes, so what each step expects depends on how much engine time the earlier steps used up.
 * The second invokes the rectangle's size event by hand, with no listener attached. Engine state
 * is reached through static calls, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/screen/DimensionsChangeChecker.h"

using engine::Engine;
using engine::Screen;
using toolkit::DimensionsChangeChecker;

namespace {

class DimensionsChangeCheckerTest : public ::testing::Test {
protected:
    DimensionsChangeCheckerTest() { Engine::Reset(); }
    ~DimensionsChangeCheckerTest() override { Engine::Reset(); }
};

// The root canvas's rectangle follows the window, so the engine reports each resize to it.
TEST_F(DimensionsChangeCheckerTest, ReportsAtMostOneChangeEveryHalfSecondAndDropsTheRest) {
    engine::LogCapture log;
    auto object = engine::Object::Create("Canvas");
    object.AddComponent<engine::RectTransform>();
    object.AddComponent<engine::Canvas>();
    auto checker = object.AddComponent<DimensionsChangeChecker>();
    int reports = 0;
    checker->_onDimensionsChange.AddListener([&reports] { ++reports; });

    auto resize = [](int width, int height) {
        Screen::SetSize(width, height);
        Engine::Frame();
    };
    Engine::Frame();     // the first size is reported at once: within 0.5 s of creation
    resize(2400, 1080);  // still within 0.5 s of creation
    EXPECT_EQ(reports, 0);

    // 0.6 s takes the checker past its half-second wait, so the next resize is the first one it
    // may report.
    Engine::RunSeconds(0.6f);
    resize(1920, 1080);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log.Contains("Window dimensions changed to 1920x1080"));

    Engine::RunSeconds(0.3f);
    resize(2048, 1536);  // 0.3 s later: dropped, and not reported later either
    Engine::RunSeconds(1.0f);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(log.ContainsPart("2048x1536"));

    // About 1.3 s after the 1920x1080 report the half-second gap is long over, so this resize is
    // reported in its own frame.
    resize(2340, 1080);
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(log.Contains("Window dimensions changed to 2340x1080"));
}

TEST_F(DimensionsChangeCheckerTest, WorksWithoutListeners) {
    engine::LogCapture log;
    auto object = engine::Object::Create("Panel");
    auto rect = object.AddComponent<engine::RectTransform>();
    object.AddComponent<DimensionsChangeChecker>();
    Engine::RunSeconds(0.6f);
    rect->SizeChanged().Invoke();
    // The test sets no size itself, so 2340x1080 is the screen size that the engine has after a
    // reset.
    EXPECT_TRUE(log.Contains("Window dimensions changed to 2340x1080"));
}

}  // namespace
