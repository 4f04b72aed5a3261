/*
 * Checks how screen size and pixel density decide the device class, and when an adjuster reacts to
 * a change of size. The fixture fakes a device by setting the screen's pixels and dpi, and builds
 * a panel stretched over a canvas, so a new screen size travels through the canvas to the panel
 * and on to the adjuster. Layout is deferred to the end of the frame, so the tests report a size,
 * run a frame and then look at the counter or the label. Engine state is global and is reset
 * around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/ui/Adjuster.h"
#include "toolkit/ui/TextAdjuster.h"

using engine::Engine;
using engine::Screen;
using toolkit::Adjuster;

namespace {

class AdjusterTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // A screen of the given size whose diagonal measures the given inches.
    static void SetScreen(int width, int height, float inches) {
        Screen::SetSize(width, height);
        // A 1920 by 1080 screen has a diagonal of about 2203 pixels, so asking for 6 inches sets
        // about 367 dpi.
        Screen::SetDpi(std::sqrt(float(width) * width + float(height) * height) / inches);
    }

    // A canvas over the screen and a panel that stretches over it, so resizes reach the panel.
    static engine::Object MakePanel(engine::Object& canvas) {
        // The canvas goes back through the parameter because a test may need to deactivate it and
        // the panel below it.
        canvas = engine::Object::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto panel = engine::Object::Create("Panel", canvas.transform());
        auto rect = panel.AddComponent<engine::RectTransform>();
        // Anchors at the two opposite corners with a zero size delta make the panel exactly as
        // large as its parent. With both anchors on one point it would keep a fixed size and a new
        // screen size would not reach it.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        return panel;
    }
};

// Replaces the layout work with a counter and the number of the frame it ran in, and opens the
// base class's activation flag to the tests.
class CountingAdjuster : public Adjuster {
public:
    void UpdateLayout() override {
        ++layouts;
        lastFrame = engine::Time::FrameCount();
    }
    bool ActivationComplete() const { return _isActivationProcessComplete; }
    int layouts = 0;
    // No frame has this number, so a layout that never ran cannot pass for one in the expected
    // frame.
    int64_t lastFrame = -1;
};

TEST_F(AdjusterTest, DeviceClassAndHoldingAtPhoneLongPhoneAndTabletSizes) {
    struct Case { int width, height; float inches; bool tablet, horizontal; const char* what; };
    // The two 10.1 inch rows show that size alone does not decide: 1920 by 1200 has a ratio of 1.6
    // and is a tablet, while 1920 by 1080 has about 1.78 and is a phone.
    const Case cases[] = {
        {1920, 1080, 6.0f, false, true, "16:9 phone, landscape"},
        {1080, 1920, 6.0f, false, false, "16:9 phone, portrait"},
        {2340, 1080, 6.4f, false, true, "long phone, landscape"},
        {1080, 2340, 6.4f, false, false, "long phone, portrait"},
        {2048, 1536, 10.0f, true, true, "4:3 tablet, landscape"},
        {1536, 2048, 10.0f, true, false, "4:3 tablet, portrait"},
        {1920, 1200, 10.1f, true, true, "16:10 tablet"},
        {1920, 1080, 10.1f, false, true, "a large 16:9 screen still counts as a phone"},
        {1500, 1500, 9.0f, true, true, "square counts as horizontal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetScreen(c.width, c.height, c.inches);
        bool phone = !c.tablet;
        EXPECT_EQ(Adjuster::IsTablet(), c.tablet);
        EXPECT_EQ(Adjuster::IsHorizontal(), c.horizontal);
        EXPECT_EQ(Adjuster::IsVertical(), !c.horizontal);
        EXPECT_EQ(Adjuster::IsVerticalPhone(), phone && !c.horizontal);
        EXPECT_EQ(Adjuster::IsHorizontalPhone(), phone && c.horizontal);
        EXPECT_EQ(Adjuster::IsVerticalTablet(), c.tablet && !c.horizontal);
        EXPECT_EQ(Adjuster::IsHorizontalTablet(), c.tablet && c.horizontal);
    }
}

TEST_F(AdjusterTest, LaysOutAtTheEndOfTheFrameOfEachSizeReportOncePerReport) {
    SetScreen(1920, 1080, 6.0f);
    engine::Object canvas;
    auto panel = MakePanel(canvas);
    auto adjuster = panel.AddComponent<CountingAdjuster>();
    Engine::Frame();
    EXPECT_EQ(adjuster->layouts, 1) << "the first size counts as a change";
    EXPECT_TRUE(adjuster->ActivationComplete());

    Engine::RunFrames(3);
    EXPECT_EQ(adjuster->layouts, 1) << "no report, no layout";

    Screen::SetSize(1080, 1920);
    // Read before the frame runs, because the layout made inside that frame must carry this
    // number.
    int64_t frame = engine::Time::FrameCount();
    Engine::Frame();
    EXPECT_EQ(adjuster->layouts, 2);
    EXPECT_EQ(adjuster->lastFrame, frame) << "in the frame of the report";

    auto rect = engine::RectTransform::Of(panel);
    // Raising the event by hand puts two reports into one frame without touching the screen. They
    // are not merged, so the count goes from 2 to 4.
    rect->SizeChanged().Invoke();
    rect->SizeChanged().Invoke();
    EXPECT_EQ(adjuster->layouts, 2) << "not before the end of the frame";
    Engine::Frame();
    EXPECT_EQ(adjuster->layouts, 4) << "two reports, two layouts";

    // Deactivating the parent is enough to clear the flag on the panel's adjuster, and it happens
    // at once, without a frame in between.
    canvas.SetActive(false);
    EXPECT_FALSE(adjuster->ActivationComplete());
    rect->SizeChanged().Invoke();
    Engine::RunFrames(2);
    EXPECT_EQ(adjuster->layouts, 4) << "a report while inactive lays out nothing";
}

TEST_F(AdjusterTest, TextAdjusterUsesItsAlignmentOnlyOnAPhoneHeldUpright) {
    struct Case { int width, height; float inches; engine::TextAnchor expected; const char* what; };
    const Case cases[] = {
        {1080, 1920, 6.0f, engine::TextAnchor::MiddleCenter, "phone, portrait"},
        {1920, 1080, 6.0f, engine::TextAnchor::UpperLeft, "phone, landscape"},
        {1536, 2048, 10.0f, engine::TextAnchor::UpperLeft, "tablet, portrait"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so each case has to clear away the canvas and panel
        // of the one before.
        Engine::Reset();
        SetScreen(c.width, c.height, c.inches);
        engine::Object canvas;
        auto panel = MakePanel(canvas);
        auto label = panel.AddComponent<engine::Label>();
        // Starts from an anchor that no case expects, so a label the adjuster never touched fails
        // in each of them.
        label->SetAnchor(engine::TextAnchor::LowerRight);
        auto adjuster = panel.AddComponent<toolkit::TextAdjuster>();
        adjuster->_textField = label;
        adjuster->_baseAlignment = engine::TextAnchor::UpperLeft;
        adjuster->_alignment = engine::TextAnchor::MiddleCenter;
        Engine::Frame();
        EXPECT_EQ(label->Anchor(), c.expected);
    }
}

}  // namespace
