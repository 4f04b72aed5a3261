/*
 * Tests paths first as plain curves and then as tweens that move an object along them. The curve
 * tests evaluate a square as open and closed, linear and Catmull-Rom paths, by fraction from 0 to
 * 1. The tween tests run frames of a sixtieth of a second and compare the object's position,
 * heading or duration with values worked out from the path. A path tween takes the object's own
 * position as its first point, so the points given to it start with the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Path.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::kMadeFrame;

// Three sides of length 2 when open and four when closed, which gives the linear lengths 6 and 8
// expected below.
const std::vector<Vector3> kSquare = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

struct Shape {
    const char* name;
    PathType type;
    bool closed;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class PathShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PathShapeTest, PassesThroughEveryPointAtEvenSpeed) {
    const Shape& s = GetParam();
    Path path(kSquare, s.type, s.closed, 10);
    for (size_t i = 0; i < kSquare.size(); ++i) ExpectNear(path.Evaluate(path.PointFraction(i)), kSquare[i]);
    ExpectNear(path.Evaluate(0), kSquare.front());
    // A closed path gets one more stretch from the last point to the first, so fraction 1 is the
    // start again.
    ExpectNear(path.Evaluate(1), s.closed ? kSquare.front() : kSquare.back());
    if (s.type == PathType::Linear) {
        EXPECT_NEAR(path.Length(), s.closed ? 8.0f : 6.0f, 1e-4f);
    }
    if (s.type != PathType::CatmullRom) return;  // straight lines are even by construction
    // Equal steps of fraction cover about equal lengths of curve.
    const int steps = 40;
    float shortest = 1e9f, longest = 0;
    for (int i = 0; i < steps; ++i) {
        float d = Vector3::Distance(path.Evaluate(static_cast<float>(i) / steps),
                                    path.Evaluate(static_cast<float>(i + 1) / steps));
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    // The chords between 41 evenly spaced fractions may differ by at most 15 percent. A curve
    // evaluated by its raw parameter would bunch up or spread out more where the points bend it.
    EXPECT_LT(longest / shortest, 1.15f);
}

INSTANTIATE_TEST_SUITE_P(All, PathShapeTest,
                         ::testing::Values(Shape{"LinearOpen", PathType::Linear, false},
                                           Shape{"LinearClosed", PathType::Linear, true},
                                           Shape{"CatmullRomOpen", PathType::CatmullRom, false},
                                           Shape{"CatmullRomClosed", PathType::CatmullRom, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class PathTweenTest : public testing::TweenFixture {};

TEST_F(PathTweenTest, FollowsThePathFromWhereTheObjectIs) {
    auto t = Object::Create("o").transform();
    // The first corner is left out because the object already stands on it, at the origin.
    std::vector<Vector3> points(kSquare.begin() + 1, kSquare.end());
    int updates = 0;
    Tweens::Path(t, points, 1).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
    Path expected(kSquare);
    std::vector<float> nearest(kSquare.size(), 1e9f);
    for (int f = 0; f < kMadeFrame + 60; ++f) {
        Engine::RunFrames(1);
        for (size_t i = 0; i < kSquare.size(); ++i)
            nearest[i] = std::min(nearest[i], Vector3::Distance(t.Position(), kSquare[i]));
        // The counter starts at 0, so this is the end of running frame 30 of 60, half of the
        // one-second tween.
        if (f == kMadeFrame + 29) {
            ExpectNear(t.Position(), expected.Evaluate(0.5f), 1e-3f);
        }
    }
    // The object is seen only once a frame, and a corner may fall between two frames. The nearer
    // of the two is then at most half a frame's travel away: 6 / 60 / 2 = 0.05 units.
    float step = expected.Length() / 60;
    for (size_t i = 0; i < kSquare.size(); ++i) EXPECT_LE(nearest[i], step / 2 + 1e-3f) << "point " << i;
    ExpectNear(t.Position(), kSquare.back());
    // The frame the tween was made in counts no update.
    EXPECT_EQ(updates, 60);
}

TEST_F(PathTweenTest, SpeedBasedTakesLengthOverSpeed) {
    auto t = Object::Create("o").transform();
    Tween tween = Tweens::Path(t, {{2, 0, 0}, {2, 2, 0}}, 2, {PathType::Linear}).SetSpeedBased();
    Engine::RunFrames(kMadeFrame + 1);
    EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);  // 4 units at 2 a second
}

TEST_F(PathTweenTest, ClosedLoopReturnsToItsStart) {
    auto t = Object::Create("o").transform();
    t.SetPosition({1, 1, 0});
    // Two one-second loops take 120 frames, and each of them ends on the closed path's start.
    Tweens::Path(t, {{3, 1, 0}, {3, 3, 0}}, 1, {PathType::CatmullRom, true}).SetLoops(2);
    Engine::RunFrames(kMadeFrame + 120);
    ExpectNear(t.Position(), {1, 1, 0});
}

TEST_F(PathTweenTest, LooksAheadAlongThePathAndKeepsZ) {
    auto parent = Object::Create("parent");
    parent.transform().SetPosition({5, 5, 0});
    auto t = Object::Create("o", parent.transform()).transform();
    t.SetLocalPosition({0, 0, -2});
    PathOptions options{PathType::Linear, false, 10, 0.01f, true};
    Tweens::PathLocal(t, {{2, 0, 0}, {2, 2, 0}}, 1, options).SetEase(Ease::Linear);
    // The path is 4 units long, so a quarter of the second puts the object 1 unit along the first
    // side.
    Engine::RunFrames(kMadeFrame + 15);  // along x
    // DeltaAngle is used because a heading just below zero may read as almost 360.
    EXPECT_NEAR(math::DeltaAngle(t.LocalEulerAngles().z, 0), 0, 1e-2);
    EXPECT_EQ(t.LocalPosition().z, -2.0f);
    Engine::RunFrames(30);  // going up
    EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-2);
    Engine::RunFrames(15);  // the end keeps the heading it arrived with
    EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-2);
    // The parent at (5, 5, 0) is added to the local end (2, 2), while z stays at the object's own
    // -2 although the path points have z 0.
    ExpectNear(t.Position(), {7, 7, -2});
}

}  // namespace
}  // namespace engine
