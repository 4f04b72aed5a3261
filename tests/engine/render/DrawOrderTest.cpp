/*
 * Checks the order in which renderers are drawn, the names of sorting layers and the notices a
 * renderer gets on entering and leaving view. The main test makes random changes from a fixed
 * seed, runs a frame and compares the engine's list with one sorted from scratch by layer, order
 * and creation. The visibility test moves one sprite across the edge of the view and counts the
 * calls it receives. Layers, like the rest of the engine's state, are shared, so each test starts
 * and ends with a reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/SortingLayers.h"

namespace engine::test {
namespace {

class DrawOrderTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

// What the list must be: every enabled renderer on an active object by layer, order, creation.
std::vector<Renderer*> Expected(const std::vector<Ref<SpriteRenderer>>& all) {
    std::vector<Renderer*> out;
    for (const auto& r : all)
        if (r && r->IsActiveAndEnabled()) out.push_back(r.Get());
    std::sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) {
        return std::tuple(a->SortingLayerId(), a->SortingOrder(), a->CreationIndex()) <
               std::tuple(b->SortingLayerId(), b->SortingOrder(), b->CreationIndex());
    });
    return out;
}

std::vector<Renderer*> Actual() {
    std::vector<Renderer*> out;
    for (const auto& r : Graphics::DrawOrder()) out.push_back(r.Get());
    return out;
}

TEST_F(DrawOrderTest, IncrementalSortingAlwaysMatchesAFullSort) {
    ASSERT_TRUE(SortingLayers::Add("Front"));
    // The fixed seed makes each run repeat the same changes, so a failing round can be reproduced.
    std::mt19937 rng(7);
    std::vector<Ref<SpriteRenderer>> all;
    auto make = [&] {
        auto r = Object::Create("r").AddComponent<SpriteRenderer>();
        // Orders run from -5 to 34: 300 renderers share 40 values, about seven to each.
        r->SetSortingOrder(static_cast<int>(rng() % 40) - 5);  // plenty of ties
        if (rng() % 5 == 0) r->SetSortingLayerName("Front");
        all.push_back(r);
    };
    for (int i = 0; i < 300; ++i) make();
    ASSERT_EQ(Actual(), Expected(all));

    // Rounds of a few changes (merged in) and of many (sorted whole), with renderers coming,
    // going, switching off and changing layer between sorts.
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Rounds cycle through 150, 1 and 7 changes, so a large batch and small ones each come up
        // twenty times in the 60 rounds.
        int changes = round % 3 == 0 ? 150 : round % 3 == 1 ? 1 : 7;
        for (int c = 0; c < changes; ++c) {
            // Taken by value: make() below appends to the vector and may move its storage, which
            // would leave a reference dangling.
            auto r = all[rng() % all.size()];
            if (!r) continue;
            // Cases 0 to 4 each come up about once in twelve; the other seven values fall to the
            // default and give the renderer a new order.
            switch (rng() % 12) {
                case 0:
                    r->SetEnabled(!r->Enabled());
                    break;
                case 1:
                    r->object().SetActive(!r->object().ActiveSelf());
                    break;
                case 2:
                    r->SetSortingLayerId(static_cast<int>(rng() % 2));
                    break;
                case 3:
                    Object::Destroy(r->object());
                    break;
                case 4:
                    make();
                    break;
                default:
                    r->SetSortingOrder(static_cast<int>(rng() % 40) - 5);
                    break;
            }
        }
        // The frame comes before the comparison, so objects destroyed in this round are gone from
        // both lists.
        Engine::RunFrames(1);
        RemoveDead(all);
        ASSERT_EQ(Actual(), Expected(all));
    }
}

TEST_F(DrawOrderTest, LayerNamesMatchExactly) {
    auto r = Object::Create("r").AddComponent<SpriteRenderer>();
    ASSERT_TRUE(SortingLayers::Add("Shelf"));
    // An unknown name, even one that differs only in case, returns false and leaves the renderer
    // on the layer it had.
    EXPECT_FALSE(r->SetSortingLayerName("default"));
    EXPECT_EQ(r->SortingLayerName(), "Default");
    EXPECT_TRUE(r->SetSortingLayerName("Shelf"));
    EXPECT_EQ(r->SortingLayerName(), "Shelf");
    EXPECT_FALSE(r->SetSortingLayerName("shelf"));
    EXPECT_EQ(r->SortingLayerName(), "Shelf");
    EXPECT_TRUE(SortingLayers::IsValid("Shelf"));
    EXPECT_FALSE(SortingLayers::IsValid("Nope"));
}

// Counts the two virtual calls; the test counts the BecameVisible event separately, to see that
// both are raised.
class Watched : public SpriteRenderer {
public:
    int shown = 0, hidden = 0;

protected:
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
};

TEST_F(DrawOrderTest, RenderersAreToldWhenTheyComeIntoAndLeaveView) {
    auto cam = Object::Create("cam");
    cam.SetTag(Camera::kMainTag);
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    auto o = Object::Create("thing");
    o.transform().SetPosition({20, 0, 0});  // off to the right of a 2340 x 1080 view (11.7 wide)
    auto r = o.AddComponent<Watched>();
    // 100 x 100 pixels make 1 x 1 units, so the sprite reaches 0.5 to each side: at x 20 it starts
    // at 19.5, far outside 11.7, and at 12.1 it starts at 11.6, just inside.
    r->SetSprite(Sprite::CreateStandIn("thing", {100, 100}));
    int events = 0;
    r->BecameVisible().Add([&] { ++events; });

    Engine::RunFrames(2);
    EXPECT_FALSE(r->IsVisible());
    EXPECT_EQ(r->shown, 0);

    o.transform().SetPosition({12.1f, 0, 0});  // its left edge just inside the view's right edge
    Engine::RunFrames(3);
    EXPECT_TRUE(r->IsVisible());
    // Three frames in view still give one call: it marks the change, not each visible frame.
    EXPECT_EQ(r->shown, 1);
    EXPECT_EQ(events, 1);

    r->SetEnabled(false);  // out of the list: out of view at once
    // No frame has run since the renderer was switched off, so the call must come from SetEnabled
    // itself.
    EXPECT_EQ(r->hidden, 1);
    r->SetEnabled(true);
    Engine::RunFrames(1);
    EXPECT_EQ(r->shown, 2);

    Object::Destroy(cam);  // no camera: nothing is in view
    Engine::RunFrames(2);
    EXPECT_FALSE(r->IsVisible());
    EXPECT_EQ(r->hidden, 2);
}

}  // namespace
}  // namespace engine::test
