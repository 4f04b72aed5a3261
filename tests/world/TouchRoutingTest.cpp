/*
 * Drives simulated fingers over draggables and tap targets and checks what the router makes of
 * each touch: a drag, a tap or a scroll of the room. The tests place objects at known points,
 * press with TouchDown, let steps pass and then read the router, the room and the global hold
 * state. Pressing and holding are separate stages: CurrentDrag is set after one step, while IsHold
 * is checked after a few. Fingers are normally lifted before the next part of a test, so that no
 * touch carries over.
 */
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "engine/core/Input.h"
#include "shelf/BottomShelf.h"
#include "world/ClickableObject.h"
#include "world/GameplayCanvas.h"

using namespace engine;

namespace {

// A tap target with a settable layer that counts its clicks, so a test can tell one click from
// none or several.
struct TapTarget : world::ClickableObject {
    int layer = 0;
    int clicks = 0;
    int Layer() const override { return layer; }
    void OnClick() override { ++clicks; }
};

class TouchRoutingTest : public RoomTest {
protected:
    // Without an object to sit on, it creates one at the given point with a trigger collider. With
    // one, it adds the tap component to that object, which keeps its own place and collider, and
    // the point is ignored.
    Ref<TapTarget> AddTap(const std::string& name, Vector2 at, int layer, Object on = {}) {
        Object o = on ? on : Object::Create(name, Room()->ItemParent());
        if (!on) {
            o.transform().SetPosition({at.x, at.y, 0});
            o.AddComponent<BoxCollider>()->SetTrigger(true);
        }
        auto tap = o.AddComponent<TapTarget>();
        tap->layer = layer;
        // Makes the new position known to physics at once, so a touch can hit the object without a
        // step in between.
        Physics::SyncTransforms();
        return tap;
    }
};

// Everything under one finger, in creation order (the order the query returns hits of one point).
struct Piece {
    const char* name;
    // The last two kinds put a draggable and a tap target on the same object; the blocked one must
    // lose both.
    enum Kind { Drag, Tap, BlockedDragWithTap, DragWithTap } kind;
    // Layer of the draggable, or of the tap target for the Tap kind; tapLayer counts just for the
    // kinds that have both.
    int layer;
    int tapLayer = 0;
};
struct PickCase {
    const char* what;
    std::vector<Piece> pieces;
    const char* dragged;  // nullptr: no drag
    const char* tapped;   // nullptr: no tap target
};

TEST_F(TouchRoutingTest, PickTakesTheHighestLayerAndTheLaterHitOnATie) {
    // The floor is tested from both sides: a draggable on -10 is picked and one on -11 is not.
    // With -11 and a tap layer of 0 on one object, the drag is refused but the tap still wins. In
    // the blocked case layer 2000 would beat 500, so picking "below" shows that the blocked object
    // was left out.
    const PickCase cases[] = {
        {"highest layer wins", {{"low", Piece::Drag, 400}, {"high", Piece::Drag, 1750}}, "high", nullptr},
        {"highest layer wins, either order", {{"high", Piece::Drag, 1750}, {"low", Piece::Drag, 400}}, "high", nullptr},
        {"tie: the later hit", {{"first", Piece::Drag, 700}, {"second", Piece::Drag, 700}}, "second", nullptr},
        {"tie with a tap target: the later hit", {{"drag", Piece::Drag, 700}, {"tap", Piece::Tap, 700}}, nullptr, "tap"},
        {"tie with a draggable: the later hit", {{"tap", Piece::Tap, 700}, {"drag", Piece::Drag, 700}}, "drag", nullptr},
        {"-10 is the floor", {{"edge", Piece::Drag, -10}}, "edge", nullptr},
        {"-11 is never picked", {{"under", Piece::Drag, -11}}, nullptr, nullptr},
        {"-11: the tap test runs for that hit", {{"under", Piece::DragWithTap, -11, 0}}, nullptr, "under"},
        {"blocked: skipped with its tap, the rest competes",
         {{"blocked", Piece::BlockedDragWithTap, 2000, 2000}, {"below", Piece::Drag, 500}}, "below", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new room for each case, so pieces of the case before do not lie under the same point.
        LoadRoom();
        std::vector<std::pair<std::string, Ref<world::BaseInteractable>>> drags;
        std::vector<std::pair<std::string, Ref<TapTarget>>> taps;
        for (const auto& p : c.pieces) {
            if (p.kind == Piece::Tap) {
                taps.emplace_back(p.name, AddTap(p.name, {0, 0}, p.layer));
                continue;
            }
            auto drag = AddDraggable(p.name, {0, 0}, p.layer);
            drags.emplace_back(p.name, drag);
            if (p.kind == Piece::BlockedDragWithTap) drag->SetIsBlocked(true);
            if (p.kind == Piece::BlockedDragWithTap || p.kind == Piece::DragWithTap)
                taps.emplace_back(p.name, AddTap(p.name, {0, 0}, p.tapLayer, drag->object()));
        }
        H().TouchDown(0, ScreenOf(Vector2{0, 0}));
        H().Step();
        // Stays empty when the case expects no drag, so the id comparison below also checks that
        // nothing was picked. The tap target is handled the same way.
        Ref<world::ICustomDragHandler> expectedDrag;
        for (auto& [name, d] : drags)
            if (c.dragged && name == c.dragged) expectedDrag = d->Drag();
        EXPECT_EQ(Router()->CurrentDrag().Id(), expectedDrag.Id());
        Ref<TapTarget> expectedTap;
        for (auto& [name, t] : taps)
            if (c.tapped && name == c.tapped) expectedTap = t;
        EXPECT_EQ(Router()->CurrentClickable().Id(), expectedTap.Id());
        // Nothing picked above the shelf line: the room scrolls instead.
        EXPECT_EQ(Room()->IsScroling(), !c.dragged && !c.tapped);
        H().TouchUp(0, ScreenOf(Vector2{0, 0}));
        H().Step();
        if (expectedTap) EXPECT_EQ(expectedTap->clicks, 1);
    }
}

// Calls the router directly to test the limit closely: y -5.35 still belongs to the shelf, while
// -5.34 already scrolls.
TEST_F(TouchRoutingTest, TheShelfLineNeverScrollsAndALittleAboveItDoes) {
    LoadRoom();
    Router()->HandleNonDraggableTouch({0, -5.35f}, 0);
    EXPECT_FALSE(Room()->IsScroling());
    Router()->HandleNonDraggableTouch({0, -5.34f}, 0);
    EXPECT_TRUE(Room()->IsScroling());
}

TEST_F(TouchRoutingTest, ATapTargetFiresOnLiftWhereverTheFingerWent) {
    LoadRoom();
    auto tap = AddTap("lamp", {2, 1}, 500);
    H().TouchDown(3, ScreenOf(Vector2{2, 1}));
    H().Step();
    // The finger ends far from the lamp, and the click must still wait for the lift.
    Slide(3, ScreenOf(Vector2{2, 1}), ScreenOf(Vector2{-8, 4}), 6);
    EXPECT_EQ(tap->clicks, 0);
    int ups = 0;
    // Counts lifts of finger 3 alone, so the event has to carry the id of the finger that was
    // pressed.
    Router()->OnTouchUp().Add([&](int finger) { ups += finger == 3; });
    H().TouchUp(3, ScreenOf(Vector2{-8, 4}));
    H().Step();
    EXPECT_EQ(tap->clicks, 1);
    EXPECT_EQ(ups, 1);
}

// A touch on a draggable while another is dragged scrolls the room and starts no second drag;
// a second finger over another draggable while the first drag still waits takes the drag over.
TEST_F(TouchRoutingTest, SecondFinger) {
    LoadRoom();
    auto first = AddDraggable("first", {-4, 0}, 700);
    auto second = AddDraggable("second", {4, 0}, 700);
    H().TouchDown(0, ScreenOf(first->object()));
    H().Step(3);
    ASSERT_TRUE(world::DragHandler::IsHold());
    H().TouchDown(1, ScreenOf(second->object()));
    H().Step();
    // The first drag is already held here, so the second finger can't replace it.
    EXPECT_EQ(Router()->CurrentDrag().Id(), first->Drag().Id());
    EXPECT_TRUE(Room()->IsScroling());
    H().TouchUp(1, ScreenOf(second->object()));
    H().TouchUp(0, ScreenOf(first->object()));
    H().Step(3);
    EXPECT_FALSE(world::DragHandler::IsHold());

    // An object lying in the shelf waits while its finger stays in the shelf band.
    first->transform().SetPosition({-4, -5.4f, 0});
    first->SetIsInShelf(true);
    Physics::SyncTransforms();
    // Counts starts and ends together; zero at the end means the waiting drag was dropped without
    // either event.
    int firstEvents = 0;
    first->Drag()->DragStarted().Add([&](world::ICustomDragHandler&) { ++firstEvents; });
    first->Drag()->OnUp().Add([&](world::ICustomDragHandler&) { ++firstEvents; });
    H().TouchDown(0, ScreenOf(first->object()));
    H().Step(3);
    // Three steps were enough to hold the same object outside the shelf, so here the drag is
    // waiting and not merely slow.
    EXPECT_FALSE(world::DragHandler::IsHold());
    H().TouchDown(1, ScreenOf(second->object()));
    H().Step(3);
    EXPECT_EQ(Router()->CurrentDrag().Id(), second->Drag().Id());
    EXPECT_TRUE(world::DragHandler::IsHold());
    // Lifting the finger that lost the drag must not end the drag of the other one.
    H().TouchUp(0, ScreenOf(first->object()));
    H().Step(2);
    EXPECT_EQ(Router()->CurrentDrag().Id(), second->Drag().Id());
    EXPECT_EQ(firstEvents, 0);
    H().TouchUp(1, ScreenOf(second->object()));
    H().Step(2);
    EXPECT_FALSE(world::DragHandler::IsHold());
}

TEST_F(TouchRoutingTest, BlockedObjectsAndTheOpenShelfKeepTouchesOff) {
    LoadRoom();
    auto box = AddDraggable("box", {0, 0}, 700);
    // The flag reads the other way round from its name: false keeps touches off the object, and
    // true, set further down, lets them pick it up again.
    box->SetBlockInputPointer(false);
    H().TouchDown(0, ScreenOf(box->object()));
    H().Step();
    EXPECT_FALSE(Router()->CurrentDrag());
    EXPECT_FALSE(Router()->IsClickDraggableObject());
    H().TouchUp(0, ScreenOf(box->object()));
    H().Step();
    box->SetBlockInputPointer(true);
    H().TouchDown(0, ScreenOf(box->object()));
    H().Step();
    EXPECT_TRUE(Router()->IsClickDraggableObject());
    EXPECT_EQ(Router()->CurrentDrag().Id(), box->Drag().Id());
    H().TouchUp(0, ScreenOf(box->object()));
    H().Step();

    // The open shelf hides draggables from the props' tap test.
    auto shelf = Object::Create("Shelf").AddComponent<shelf::BottomShelf>();
    shelf->Open();
    H().TouchDown(0, ScreenOf(box->object()));
    H().Step();
    // The same touch on the same box gave true before the shelf was opened.
    EXPECT_FALSE(Router()->IsClickDraggableObject());
    H().TouchUp(0, ScreenOf(box->object()));
    H().Step();
    // Removed so that the next part tests the cover alone.
    Object::Destroy(shelf->object());

    // While the exit cover is shown a touch on an object scrolls the room instead.
    Object cover = Object::Create("cover");
    auto canvas = Object::Create("canvas").AddComponent<world::GameplayCanvas>();
    canvas->_blockerDuringExit = cover;
    H().TouchDown(0, ScreenOf(box->object()));
    H().Step();
    EXPECT_FALSE(Router()->CurrentDrag());
    EXPECT_TRUE(Room()->IsScroling());
    H().TouchUp(0, ScreenOf(box->object()));
    H().Step();
}

TEST_F(TouchRoutingTest, ResumingTheApplicationEndsTheDrag) {
    LoadRoom();
    auto box = AddDraggable("box", {0, 0}, 700);
    int ups = 0, touchUps = 0;
    box->Drag()->OnUp().Add([&](world::ICustomDragHandler&) { ++ups; });
    Router()->OnTouchUp().Add([&](int) { ++touchUps; });
    H().TouchDown(0, ScreenOf(box->object()));
    H().Step(4);
    ASSERT_TRUE(world::DragHandler::IsHold());
    // The finger is not lifted at any point here: pausing and resuming must end the drag by
    // itself, with one OnUp and one touch-up event, and the step after it must not start the drag
    // again.
    Engine::Pause(true);
    Engine::Pause(false);
    H().Step();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(touchUps, 1);
    EXPECT_FALSE(Router()->CurrentDrag());
    EXPECT_FALSE(world::DragHandler::IsHold());
}

}  // namespace
