/*
 * Slides a panel between a shown and a hidden position and checks where it ends and which axis
 * moves. The mover is built from scene data, Show and Hide start a movement, and running frames
 * carries it out. A later call takes over from a movement still under way.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Templates.h"
#include "toolkit/movers/TweenMover.h"

using namespace engine;
using toolkit::TweenMover;

namespace {

// A panel at (1, 3, 0) with a mover between the two given positions, authored as scenes do.
Ref<TweenMover> MakeMover(Vector3 appear, Vector3 hide) {
    // Writes a vector as a JSON array; to_string gives plain decimals such as 2.000000, which the
    // template can read.
    auto v = [](Vector3 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
    };
    Templates::Add("Mover", R"({"root": {"name": "Panel", "position": [1, 3, 0], "components": [
      {"type": "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.TweenMover", "fields": {
        "_appearPosition": )" + v(appear) + R"(, "_hidePosition": )" + v(hide) + R"(, "_duration": 0.5}}]}})");
    return Templates::Instantiate<TweenMover>("Mover");
}

class TweenMoverTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(TweenMoverTest, MovesAlongTheOneAxisOnWhichThePositionsDiffer) {
    struct Case {
        const char* name;
        Vector3 appear, hide;
        Vector3 shown, hidden;  // where Show and Hide leave the panel that starts at (1, 3, 0)
    };
    // The vertical pair shares x 0 and differs in y, so the panel goes from (1, 3, 0) to (1, 2,
    // 0): its own x of 1 survives and the 0 in the data is ignored.
    for (Case c : {Case{"vertical", {0, 2, 0}, {0, -8, 0}, {1, 2, 0}, {1, -8, 0}},
                   Case{"horizontal", {5, 0, 0}, {-5, 0, 0}, {5, 3, 0}, {-5, 3, 0}}}) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's panel and template before the next one is made.
        SetUp();
        auto mover = MakeMover(c.appear, c.hide);
        ASSERT_TRUE(mover);
        EXPECT_EQ(mover->Duration(), 0.5f);
        Transform t = mover->transform();
        for (bool show : {true, false}) {
            show ? mover->Show() : mover->Hide();
            const Vector3 start = t.Position();
            bool otherAxisKept = true;
            // The 32 frames have to outlast the 0.5 s duration, because the end position is
            // compared exactly.
            for (int frame = 0; frame < 32; ++frame) {
                Engine::Frame();
                const Vector3 p = t.Position();
                otherAxisKept = otherAxisKept && (c.appear.x != c.hide.x ? p.y == start.y : p.x == start.x);
            }
            EXPECT_TRUE(otherAxisKept);
            EXPECT_EQ(t.Position(), show ? c.shown : c.hidden);
        }
    }
}

TEST_F(TweenMoverTest, HideDuringShowEndsHiddenAndAppearYCanBeMovedFirst) {
    auto mover = MakeMover({0, 2, 0}, {0, -8, 0});
    mover->SetAppearPositionY(4);
    mover->Show();
    Engine::RunFrames(10);
    // Ten frames in, Show is still moving the panel; if it kept running, it would pull the panel
    // back up.
    mover->Hide();
    Engine::RunFrames(32);
    EXPECT_EQ(mover->transform().Position(), Vector3(1, -8, 0));
    mover->Show();
    Engine::RunFrames(32);
    EXPECT_EQ(mover->transform().Position(), Vector3(1, 4, 0));
}

}  // namespace
