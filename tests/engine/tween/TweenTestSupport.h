#pragma once
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/ColorTarget.h"

namespace engine::testing {

// A tween made between frames counts the next frame as the one it was made in; its clock runs
// from the frame after.
constexpr int kMadeFrame = 1;

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

// Something with a colour, as a sprite is.
class Painted : public Component, public IColorTarget {
public:
    Color color{1, 1, 1, 1};
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::testing
