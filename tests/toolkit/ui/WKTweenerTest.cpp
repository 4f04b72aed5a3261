/*
 * Checks the tween helpers that shuffle items and that show or hide them by scaling or sliding.
 * Each test starts an animation, advances engine time to a chosen moment and reads transforms and
 * active flags, partway through as well as at the end. Hiding ends with the object inactive but in
 * a pose the next show can start from, and a show that interrupts a hide has to win.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/ui/WKTweener.h"

using engine::Engine;
using engine::Transform;
using engine::Vector3;
using toolkit::WKTweener;

namespace {

class WKTweenerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

bool Near(Vector3 a, Vector3 b) { return (a - b).Length() < 1e-3f; }

// Places on a parabola: no place is the midpoint of two others, so an item halfway through a
// swap is never mistaken for one at rest.
TEST_F(WKTweenerTest, ShuffleSwapsPairsEachPassAndLeavesTheOddItemStill) {
    std::vector<Vector3> places;
    auto items = std::make_shared<std::vector<Transform>>();
    for (int i = 0; i < 5; ++i) {
        // The places are (0,0), (1,1), (2,4), (3,9) and (4,16).
        places.push_back({float(i), float(i * i), 0});
        auto item = engine::Object::Create("Item").transform();
        item.SetLocalPosition(places.back());
        items->push_back(item);
    }
    // Counts the items standing on one of the starting places, whichever it is, because a shuffle
    // may leave an item on another item's place. The places lie far enough apart that an item
    // matches at most one.
    auto atRest = [&] {
        int n = 0;
        for (const auto& item : *items)
            for (const auto& place : places)
                if (Near(item.LocalPosition(), place)) ++n;
        return n;
    };

    // Two passes of 0.5 s each. The samples fall at 0.25 s and 0.75 s, the middle of each pass,
    // and at 1.25 s, after both have ended.
    WKTweener::ShuffleAnimation(items, 2, 0.5f);
    Engine::RunSeconds(0.25f);
    EXPECT_EQ(atRest(), 1) << "first pass: two pairs on their way, one item still";
    Engine::RunSeconds(0.5f);
    EXPECT_EQ(atRest(), 1) << "second pass";
    Engine::RunSeconds(0.5f);
    EXPECT_EQ(atRest(), 5);
    std::vector<Vector3> after;
    for (const auto& item : *items) after.push_back(item.LocalPosition());
    // Another second shows that no third pass starts.
    Engine::RunSeconds(1.0f);
    for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(Near((*items)[i].LocalPosition(), after[i]));
}

// Completing the running hide first, rather than after the show has set up, keeps the show.
TEST_F(WKTweenerTest, AShowDuringAHideEndsShown) {
    auto item = engine::Object::Create("Panel").transform();
    WKTweener::HideWithScale(item);
    // The hide is still running at this point. If its ending took effect after the show had begun,
    // the panel would end up inactive.
    Engine::RunSeconds(0.1f);
    WKTweener::ShowWithScale(item);
    Engine::RunSeconds(0.4f);
    EXPECT_TRUE(item.object().ActiveSelf());
    EXPECT_TRUE(Near(item.LocalScale(), {1, 1, 1}));

    WKTweener::HideWithScale(item);
    Engine::RunSeconds(0.4f);
    EXPECT_FALSE(item.object().ActiveSelf());
    EXPECT_TRUE(Near(item.LocalScale(), {1, 1, 1})) << "hidden at full scale, ready for the next show";
}

TEST_F(WKTweenerTest, SlidesInAndOutByTheItemsWidth) {
    auto canvas = engine::Object::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto menu = engine::Object::Create("Menu", canvas.transform());
    auto rect = menu.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({400, 300});
    // Starts inactive to show that the slide out activates the object itself, since the movement
    // could not be seen otherwise.
    menu.SetActive(false);
    Engine::Frame();

    WKTweener::HideWithSlide(menu.transform());
    EXPECT_TRUE(menu.ActiveSelf()) << "active for the slide";
    Engine::RunSeconds(0.4f);
    EXPECT_FALSE(menu.ActiveSelf());
    // The distance is the item's own width: 400 wide, so it rests at -400.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, -400);

    WKTweener::ShowWithSlide(menu.transform());
    EXPECT_TRUE(menu.ActiveSelf());
    // The show begins from the hidden place and has not moved yet, so the menu does not flash at 0
    // before sliding in.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, -400);
    Engine::RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0);
}

}  // namespace
