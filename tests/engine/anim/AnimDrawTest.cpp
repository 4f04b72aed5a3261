#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "AnimTestData.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/StandIn.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

class AnimDrawTest : public RenderTest {
protected:
    // The test skeleton in its "small" skin: a 1 x 1 body centred on the object.
    Ref<Skeleton> AddSkeleton(Vector3 position, int order = 0, const char* name = "character") {
        auto o = Object::Create(name);
        o.transform().SetPosition(position);
        auto s = o.AddComponent<Skeleton>();
        s->SetData(anim_test::TestData());
        EXPECT_TRUE(s->SetSkin("small"));
        s->SetSortingOrder(order);
        return s;
    }

    Ref<ParticleSystem> AddParticle(Vector3 position, Color color, int order) {
        auto o = Object::Create("spark");
        o.transform().SetPosition(position);
        auto p = o.AddComponent<ParticleSystem>();
        // No steady rate and one burst of a single particle at time 0, with no speed and a 10
        // second life, leave one still square 0.2 wide for the whole test.
        p->rate = 0;
        p->bursts = {{0, 1}};
        p->startSpeed = 0;
        p->startSize = 0.2f;
        p->startLifetime = 10;
        p->startColor = color;
        p->SetSortingOrder(order);
        return p;
    }

    // Pixels of the frame at (left, top) that differ from the opaque pixels of a picture.
    static int Mismatches(const Image& frame, const Texture& picture, int left, int top) {
        int count = 0;
        auto px = picture.Pixels();
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                // Four bytes per pixel, row by row: in a picture 100 wide, x 3 and y 2 start at (2
                // * 100 + 3) * 4 = 812.
                const auto* p = &px[(static_cast<size_t>(y) * picture.Width() + x) * 4];
                // Pixels that are not fully opaque blend with what lies behind them, so they
                // cannot be compared.
                if (p[3] != 255) continue;
                if (!Near(PixelAt(frame, left + x, top + y), Rgb{p[0], p[1], p[2]}, 2)) ++count;
            }
        return count;
    }

    static Rgb Fill() { return ToRgb(StandIn::ColorOf("character")); }
};

struct OrderRow {
    const char* name;
    int skeletonOrder;
    bool skeletonOnTop;
};
// Makes a failure message show the row's name.
void PrintTo(const OrderRow& r, std::ostream* os) { *os << r.name; }

class SkeletonOrder : public AnimDrawTest, public ::testing::WithParamInterface<OrderRow> {};

TEST_P(SkeletonOrder, StandInSortsAgainstAnOverlappingSprite) {
    AddSprite("red", {1, 0, 0}, {0.3f, 0, 0}, 0);           // x -0.2 .. 0.8
    AddSkeleton({-0.3f, 0, 0}, GetParam().skeletonOrder);  // x -0.8 .. 0.2
    Engine::Frame();
    Image f = Frame();
    // The samples lie on the skeleton alone, outside both, on the sprite alone and where they
    // overlap; only the last depends on the order. All sit low on the body, clear of the label.
    EXPECT_TRUE(Near(At(f, -0.6f, -0.35f), Fill())) << At(f, -0.6f, -0.35f);
    EXPECT_EQ(At(f, -0.85f, -0.35f), kBlack);
    EXPECT_EQ(At(f, 0.5f, -0.35f), kRed);
    Rgb overlap = At(f, 0, -0.35f);
    if (GetParam().skeletonOnTop) EXPECT_TRUE(Near(overlap, Fill())) << overlap;
    else EXPECT_EQ(overlap, kRed);
}

// The sprite has order 0, so 1 puts the skeleton above it and -1 below.
INSTANTIATE_TEST_SUITE_P(Anim, SkeletonOrder,
                         ::testing::Values(OrderRow{"Above", 1, true}, OrderRow{"Below", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimDrawTest, StandInLabelFollowsTheAnimation) {
    auto s = AddSkeleton({0, 0, 0});
    // Bounds -0.5 .. 0.5 each way: the 100 x 100 picture drawn one to one from pixel (150, 100).
    auto expect = [&](const char* animation, const char* shown, const char* other) {
        // A frame must pass before the label and picture show the new animation. The second
        // comparison, against a wrong label, proves that the first can tell two labels apart.
        Engine::Frame();
        Image f = Frame();
        EXPECT_EQ(s->Label(), animation);
        EXPECT_EQ(s->StandInLabel(), shown);
        Color fill = StandIn::ColorOf("character");
        EXPECT_EQ(Mismatches(f, *StandIn::Paint(shown, 100, 100, fill), 150, 100), 0) << shown;
        EXPECT_GT(Mismatches(f, *StandIn::Paint(other, 100, 100, fill), 150, 100), 0) << other;
    };
    expect("", "character", "character\nidle");
    s->SetAnimation(0, "idle", true);
    expect("idle", "character\nidle", "character\ntap");
    s->SetAnimation(0, "tap", true);
    expect("tap", "character\ntap", "character\nidle");
}

// Two skeletons of one data on objects named apart show apart: fill and label from the name,
// a template copy's mark left out.
TEST_F(AnimDrawTest, StandInsOfOneDataTellTheirObjectsApart) {
    auto duko = AddSkeleton({-1, 0, 0}, 0, "Duko");
    auto pirra = AddSkeleton({1, 0, 0}, 0, "Pirra(Clone)");
    duko->SetAnimation(0, "idle", true);
    pirra->SetAnimation(0, "idle", true);
    Engine::Frame();
    Image f = Frame();
    EXPECT_EQ(duko->StandInLabel(), "Duko\nidle");
    EXPECT_EQ(pirra->StandInLabel(), "Pirra\nidle");
    // The bodies begin at x -1.5 and 0.5, which are pixels 50 and 250 with the world's origin at
    // pixel 200.
    EXPECT_EQ(Mismatches(f, *StandIn::Paint("Duko\nidle", 100, 100, StandIn::ColorOf("Duko")), 50, 100), 0);
    EXPECT_EQ(Mismatches(f, *StandIn::Paint("Pirra\nidle", 100, 100, StandIn::ColorOf("Pirra")), 250, 100), 0);
    // Both points lie 0.3 left of their body's centre, so only the fill colour can differ.
    EXPECT_NE(At(f, -1.3f, -0.35f), At(f, 0.7f, -0.35f));  // the fills, under the labels
}

TEST_F(AnimDrawTest, ParticlesDrawAsSquaresAtTheirOrder) {
    // The sprite spans -0.5 to 0.5, so it overlaps the first two particles completely and their
    // order alone decides what shows.
    AddSprite("red", {1, 0, 0}, {0, 0, 0}, 0);
    AddParticle({-0.3f, 0, 0}, {0, 1, 0}, 1);   // over the sprite
    AddParticle({0.3f, 0, 0}, {0, 0, 1}, -1);   // under it
    AddParticle({1.0f, 1.0f, 0}, {1, 1, 0}, 0);  // on its own
    Engine::Frame();
    Image f = Frame();
    EXPECT_EQ(At(f, -0.3f, 0), kGreen);
    EXPECT_EQ(At(f, 0.3f, 0), kRed);
    EXPECT_EQ(At(f, 1.05f, 1.05f), kYellow);
    EXPECT_EQ(At(f, 1.15f, 1.0f), kBlack);  // 0.2 wide: 0.9 .. 1.1
}

TEST_F(AnimDrawTest, LeavingTheCamerasViewHoldsTheSkeletonBack) {
    auto s = AddSkeleton({10, 0, 0});  // out of view from the start
    s->SetInvisibleMode(UpdateMode::Paused);
    // The entry is kept as a handle, so later reads of its track time show whether the animation
    // moved on.
    TrackEntry e = s->SetAnimation(0, "idle", true);
    Engine::RunFrames(3);
    EXPECT_FALSE(s->IsVisible());
    EXPECT_EQ(e.TrackTime(), 0);

    s->transform().SetPosition({0, 0, 0});
    // Visibility is brought up to date by a frame, so one runs before it is checked.
    Engine::Frame();
    EXPECT_TRUE(s->IsVisible());
    Engine::RunFrames(5);
    float shown = e.TrackTime();
    EXPECT_GT(shown, 0);

    s->transform().SetPosition({0, -3, 0});
    Engine::Frame();
    EXPECT_FALSE(s->IsVisible());
    // Read after the frame that found the skeleton out of view, since that frame may still have
    // advanced the track. Five more frames must then leave the time exactly the same.
    float left = e.TrackTime();
    Engine::RunFrames(5);
    EXPECT_EQ(e.TrackTime(), left);
}

}  // namespace
}  // namespace engine::test
