/*
 * Checks the easing functions against a table of known midpoints, first by calling Evaluate
 * directly and then through a running tween. Each table row becomes one instance of both
 * parameterized tests, named after its ease. Separate tests cover the overshoot of the Back eases
 * and the lookup of an unknown name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// One row per ease. InBack, for example, gives 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and
// OutBack is its mirror, 1 minus that. The in-out forms are symmetric, so they pass through 0.5.
struct Midpoint {
    Ease ease;
    float expected;  // at t = 0.5, from the closed forms
};

// Back uses s = 1.70158, Elastic period 0.3 (0.45 in-out), the usual constants.
constexpr Midpoint kMidpoints[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.292893f},     {Ease::OutSine, 0.707107f},     {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},         {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},       {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},      {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},     {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},      {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.133975f},     {Ease::OutCirc, 0.866025f},     {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},    {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},  {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},   {Ease::InOutBounce, 0.5f},
};

// GoogleTest finds this by argument-dependent lookup and prints the ease's name for a failing row
// instead of its raw bytes.
void PrintTo(const Midpoint& m, std::ostream* os) { *os << ToString(m.ease); }

class EaseTest : public ::testing::TestWithParam<Midpoint> {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_P(EaseTest, MidpointEndsAndNameMatch) {
    const Midpoint& m = GetParam();
    EXPECT_NEAR(Evaluate(m.ease, 0.5f), m.expected, 1e-3f);
    // Both ends are compared exactly, since a tween has to land on its target without rounding
    // error.
    EXPECT_EQ(Evaluate(m.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(m.ease, 1.0f), 1.0f);
    EXPECT_EQ(FindEase(ToString(m.ease)), m.ease);
}

// The same table through a running tween: half of a one-second tween is 30 frames.
TEST_P(EaseTest, TweenAtHalfTimeFollowsTheEase) {
    const Midpoint& m = GetParam();
    float value = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(m.ease);
    Engine::RunFrames(1);  // the frame it was made in
    Engine::RunFrames(30);
    // The range is 10 rather than 1, so the tolerance is ten times that of the direct check.
    EXPECT_NEAR(value, 10.0f * m.expected, 1e-2f);
    Engine::RunFrames(30);
    EXPECT_EQ(value, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(All, EaseTest, ::testing::ValuesIn(kMidpoints),
                         [](const auto& info) { return std::string(ToString(info.param.ease)); });

TEST(EaseShape, BackOvershootsByAboutATenth) {
    float highest = 0, lowest = 0;
    for (int i = 0; i <= 1000; ++i) {
        float t = static_cast<float>(i) / 1000.0f;
        // OutBack peaks above 1 and InBack dips below 0 by the same amount, so a scan in steps of
        // 0.001 finds both extremes.
        highest = std::max(highest, Evaluate(Ease::OutBack, t));
        lowest = std::min(lowest, Evaluate(Ease::InBack, t));
    }
    EXPECT_NEAR(highest, 1.0998f, 1e-3f);
    EXPECT_NEAR(lowest, -0.0998f, 1e-3f);
}

TEST(EaseShape, UnknownNameIsNone) { EXPECT_FALSE(FindEase("SlowInOut").has_value()); }

}  // namespace
}  // namespace engine
