#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "toolkit/paths/MovableObject.h"

using engine::Engine;
using engine::Object;
using engine::Vector2;
using engine::Vector3;
using toolkit::BezierPath;
using toolkit::MovableObject;

namespace {

// Counts physics steps; created before the mover, so it counts a step before the mover takes it.
struct StepCounter : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class MovableObjectTest : public ::testing::Test {
protected:
    MovableObjectTest() {
        Engine::Reset();
        counter = Object::Create("Counter").AddComponent<StepCounter>();
        moved = Object::Create("Moved");
    }
    ~MovableObjectTest() override { Engine::Reset(); }

    engine::Ref<BezierPath> Path(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3) {
        auto path = Object::Create("Path").AddComponent<BezierPath>();
        for (Vector2 p : {p0, p1, p2, p3}) {
            Object point = Object::Create("Point", path->transform());
            point.transform().SetLocalPosition(p);
            path->Points.push_back(point.transform());
        }
        return path;
    }

    // A mover made inactive, so its fields are in place when it is enabled.
    engine::Ref<MovableObject> Mover(std::vector<engine::Ref<BezierPath>> paths, float pause) {
        Object holder = Object::Create("Mover");
        holder.SetActive(false);
        auto mover = holder.AddComponent<MovableObject>();
        mover->_bezierPaths = std::move(paths);
        mover->_pauseBetweenPaths = pause;
        mover->_object = moved.transform();
        mover->_speed = 0.02f;
        mover->_speedCurve = engine::Curve::Linear(0, 1, 1, 1);
        return mover;
    }

    void RunSteps(int steps) {
        int until = counter->steps + steps;
        while (counter->steps < until) Engine::Frame();
    }

    Vector2 Position() const { return moved.transform().LocalPosition(); }

    engine::Ref<StepCounter> counter;
    Object moved;
};

TEST_F(MovableObjectTest, TravelsTheCurveThroughItsMidPointToItsEndPoint) {
    auto mover = Mover({Path({0, 0}, {0, 3}, {4, 3}, {4, 0})}, 10);
    mover->object().SetActive(true);  // the first step, t = 0.02, runs at once
    RunSteps(24);                     // t = 0.5
    EXPECT_NEAR(Position().x, 2, 1e-4);
    EXPECT_NEAR(Position().y, 2.25f, 1e-4);  // 3/8 * 3 + 3/8 * 3
    RunSteps(25);                            // t = 1
    EXPECT_NEAR(Position().x, 4, 1e-4);
    EXPECT_NEAR(Position().y, 0, 1e-4);
}

TEST_F(MovableObjectTest, FacesAlongItsWayWithItsTopAndTurnsOnlyAboutZ) {
    auto mover = Mover({Path({0, 0}, {1, 0}, {2, 0}, {3, 0})}, 0);
    mover->object().SetActive(true);
    RunSteps(5);
    engine::Quaternion rotation = moved.transform().Rotation();
    EXPECT_EQ(rotation.x, 0);
    EXPECT_EQ(rotation.y, 0);
    // Heading right: the object's up axis points along +x.
    Vector3 up = moved.transform().Up();
    EXPECT_NEAR(up.x, 1, 1e-4);
    EXPECT_NEAR(up.y, 0, 1e-4);
}

TEST_F(MovableObjectTest, PausesBetweenPathsAndStartsOverAfterTheLast) {
    auto there = Path({0, 0}, {1, 0}, {2, 0}, {3, 0});
    auto back = Path({3, 0}, {3, 1}, {0, 1}, {0, 0});
    auto mover = Mover({there, back}, 0.5f);
    mover->object().SetActive(true);
    // Runs of physics steps in which the object stood still, and where it stood.
    struct Rest {
        int steps;
        Vector2 at;
    };
    std::vector<Rest> rests;
    Vector2 last = Position();
    for (int step = 0; step < 300; ++step) {
        RunSteps(1);
        Vector2 now = Position();
        if (now == last) {
            if (rests.empty() || rests.back().at != now) rests.push_back({0, now});
            ++rests.back().steps;
        }
        last = now;
    }
    ASSERT_GE(rests.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(rests[i].steps, 25, 1) << i;  // 0.5 s of 0.02 s steps
    EXPECT_NEAR(rests[0].at.x, 3, 0.1f);  // the end of the way there (the last step may pass it a little)
    EXPECT_NEAR(rests[1].at.x, 0, 0.1f);  // the end of the way back
    EXPECT_NEAR(rests[2].at.x, 3, 0.1f);  // round again
}

TEST_F(MovableObjectTest, EnablingAgainKeepsOneRoute) {
    auto mover = Mover({Path({0, 0}, {1, 0}, {2, 0}, {3, 0})}, 0);
    mover->object().SetActive(true);
    RunSteps(10);
    mover->SetEnabled(false);
    mover->SetEnabled(true);
    EXPECT_EQ(engine::Routines::Count(), 1u);
    float before = Position().x;
    RunSteps(1);
    EXPECT_NEAR(Position().x - before, 0.06f, 1e-3);  // one route's step: 0.02 of a 3-unit line
}

TEST_F(MovableObjectTest, EndsAtOnceWithoutPathsAndWithoutAWholePath) {
    engine::LogCapture log;
    auto empty = Mover({}, 0);
    empty->object().SetActive(true);
    auto broken = Path({0, 0}, {1, 0}, {2, 0}, {3, 0});
    broken->Points.pop_back();
    auto incomplete = Mover({broken}, 0);
    incomplete->object().SetActive(true);
    EXPECT_EQ(engine::Routines::Count(), 0u);
    EXPECT_TRUE(log.ContainsPart("has no complete path"));
}

}  // namespace
