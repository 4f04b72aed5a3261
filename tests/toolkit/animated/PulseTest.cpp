/*
 * Checks the timing of Pulse, which starts by itself when added: a five second rest, two
 * one-second pulses up to scale 1.1, then rest again. The tests sample the x scale at chosen times
 * and check how disabling, enabling, Play and Stop affect the loop.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "toolkit/animated/Pulse.h"

using engine::Engine;

namespace {

class PulseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        object_ = engine::Object::Create("Badge");
        pulse_ = object_.AddComponent<toolkit::Pulse>();
    }
    void TearDown() override { Engine::Reset(); }

    float Scale() const { return object_.transform().LocalScale().x; }
    // Runs the engine to t seconds since the start.
    static void RunTo(float t) { Engine::RunSeconds(t - engine::Time::SinceStart()); }

    engine::Object object_;
    engine::Ref<toolkit::Pulse> pulse_;
};

TEST_F(PulseTest, RestsFiveSecondsThenPulsesTwiceAndRestsAgain) {
    EXPECT_TRUE(pulse_->IsPlaying());
    struct Sample { float t, scale; const char* what; };
    // Pulses fill 5 to 6 and 6 to 7 s with tops at the half seconds; the next rest ends at 12 s,
    // so the following top is at 12.5. Times must ascend, since RunTo only goes forward.
    const Sample samples[] = {
        {4.9f, 1.0f, "resting"},
        {5.5f, 1.1f, "top of the first pulse"},
        {6.0f, 1.0f, "back down"},
        {6.5f, 1.1f, "top of the second pulse"},
        {7.0f, 1.0f, "burst over"},
        {9.5f, 1.0f, "resting again"},
        {11.9f, 1.0f, "still resting"},
        {12.5f, 1.1f, "next burst"},
    };
    for (const auto& s : samples) {
        RunTo(s.t);
        EXPECT_NEAR(Scale(), s.scale, 0.01f) << s.what << " at " << s.t;
    }
}

TEST_F(PulseTest, ADisableFreezesTheScaleAndAnEnableResumesTheBurstWithoutTheRest) {
    // A quarter second into the first pulse the scale is part way up, so a freeze differs from
    // both rest and top.
    RunTo(5.25f);
    float frozen = Scale();
    ASSERT_GT(frozen, 1.02f);
    ASSERT_LT(frozen, 1.08f);

    pulse_->SetEnabled(false);
    EXPECT_FALSE(pulse_->IsPlaying());
    Engine::RunSeconds(2);
    EXPECT_FLOAT_EQ(Scale(), frozen);

    pulse_->SetEnabled(true);
    EXPECT_EQ(pulse_->Counter(), 2) << "the interrupted pulse counted; the second starts at once";
    // The second pulse starts with the enable, so its top comes after 0.5 s and its end after 1 s.
    Engine::RunSeconds(0.5f);
    EXPECT_NEAR(Scale(), 1.1f, 0.01f);
    Engine::RunSeconds(0.5f);
    EXPECT_NEAR(Scale(), 1.0f, 0.01f);
    // Stays inside the five second rest.
    Engine::RunSeconds(4.5f);
    EXPECT_NEAR(Scale(), 1.0f, 0.01f) << "the burst is done: a full rest follows";
}

TEST_F(PulseTest, PlayWhilePlayingStartsNoSecondLoopAndStopEndsIt) {
    pulse_->Play();
    RunTo(5.5f);
    EXPECT_NEAR(Scale(), 1.1f, 0.01f) << "one loop: the pulses keep their timing";
    pulse_->Stop();
    EXPECT_FALSE(pulse_->IsPlaying());
    float stopped = Scale();
    // Longer than a rest and a burst together, so a loop still alive would have moved the scale.
    Engine::RunSeconds(10);
    EXPECT_FLOAT_EQ(Scale(), stopped);
}

}  // namespace
