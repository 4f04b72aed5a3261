/*
 * Checks two small components by adding them to an object, setting their public fields and
 * stepping the engine. One shows a smoothed frame rate in a label; the other resizes a rectangle
 * in proportion to its starting size. Fields are set before the first frame, and results are read
 * after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/device/FpsStats.h"
#include "toolkit/device/RelativeStreching.h"

using engine::Engine;
using engine::Object;
using engine::Vector2;

namespace {

class DeviceUtilitiesTest : public ::testing::Test {
protected:
    // Objects and the engine's state are shared by the whole process, so a reset on both sides
    // keeps tests apart.
    DeviceUtilitiesTest() { Engine::Reset(); }
    ~DeviceUtilitiesTest() override { Engine::Reset(); }
};

TEST_F(DeviceUtilitiesTest, TheFrameRateLabelStartsHighAndSettlesOnTheRate) {
    Object canvas = Object::Create("Stats");
    auto label = canvas.AddComponent<engine::Label>();
    auto stats = canvas.AddComponent<toolkit::FpsStats>();
    stats->fpsText = label;
    // Starting from 30 proves that the 60 read below was set by the component.
    engine::Time::SetTargetFrameRate(30);
    Engine::Frame();
    // A tenth of 1/60 s is 1/600 s, hence 600.
    EXPECT_EQ(label->Text(), "FPS: 600");  // a tenth of one frame time, smoothed up from 0
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(canvas.Name(), "FPSCanvasDD");
    EXPECT_TRUE(canvas.IsKept());
    // If a tenth of the gap closes per frame, 0.9^120 leaves about 0.000003 of it. The rate is
    // then a hair above 60, which rounds up to 61, or to 60 if float rounding closes the gap.
    Engine::RunFrames(120);
    // Rounded up from just above 60: the smoothed frame time nears 1/60 s from below.
    int shown = std::stoi(label->Text().substr(5));
    EXPECT_GE(shown, 60);
    EXPECT_LE(shown, 61);
}

TEST_F(DeviceUtilitiesTest, TheStretchedElementKeepsItsStartingProportions) {
    struct Case {
        float width, height;
        Vector2 start, size;
    };
    // Zero means the side is not given. From 100 x 50, a ratio of 2, height 200 gives width 400
    // and width 300 gives height 150.
    const Case cases[] = {
        {0, 200, {100, 50}, {400, 200}},
        {300, 0, {100, 50}, {300, 150}},
        {300, 200, {100, 50}, {300, 150}},  // width wins
        {0, 0, {100, 50}, {100, 50}},
        {0, 200, {100, 0}, {100, 0}},  // no height to keep a proportion to
    };
    for (const auto& c : cases) {
        Object element = Object::Create("Element");
        auto rect = element.AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(c.start);
        auto stretching = element.AddComponent<toolkit::RelativeStreching>();
        stretching->width = c.width;
        stretching->height = c.height;
        Engine::Frame();
        EXPECT_EQ(rect->SizeDelta(), c.size) << c.width << " x " << c.height;
    }
}

}  // namespace
