/*
 * Checks the text FPSMeter writes to its label and its reload of the scene on two quick Restart
 * calls. Both tests load the same one-object scene into a harness and step it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/harness/Harness.h"
#include "engine/ui/Label.h"
#include "toolkit/animated/FPSMeter.h"

using engine::Engine;

namespace {

const char* kScene = R"({"objects": [{"name": "FPS", "components": [
    {"type": "Engine.UI.Label"},
    {"type": "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.FPSMeter"}]}]})";

std::string Shown() { return engine::Object::Find("FPS").GetComponent<engine::Label>()->Text(); }

TEST(FPSMeterTest, StartsAtTenTimesTheFrameRateAndSettlesOnIt) {
    engine::Harness h;
    ASSERT_TRUE(h.LoadSceneFromString(kScene));
    h.Step();
    // The first reading is ten times the 60 frames a second; 300 more frames bring it down to 60.
    EXPECT_EQ(Shown(), "fps: 600");
    h.Step(300);
    EXPECT_EQ(Shown(), "fps: 60");
}

TEST(FPSMeterTest, TwoRestartsWithinAThirdOfASecondReloadTheScene) {
    engine::Harness h;
    ASSERT_TRUE(h.LoadSceneFromString(kScene));
    h.StepSeconds(1);
    auto first = engine::Object::FindFirst<toolkit::FPSMeter>();
    first->Restart();
    h.StepSeconds(0.4f);
    first->Restart();
    h.Step(2);
    // The reference turns false once its component is destroyed, so it tells whether the scene was
    // reloaded. Of the three gaps between restarts, only the last, 0.2 s, is short enough.
    EXPECT_TRUE(first) << "0.4 s apart: no reload";

    h.StepSeconds(0.4f);
    first->Restart();
    h.StepSeconds(0.2f);
    first->Restart();
    h.Step(2);
    EXPECT_FALSE(first) << "reloaded";
    EXPECT_TRUE(engine::Object::FindFirst<toolkit::FPSMeter>());
}

}  // namespace
