/*
 * Drives draggable objects with simulated fingers and frame steps, then checks where they end up,
 * which events they raise and what the drag state says. A test loads a room, adds an object, puts
 * a finger on the screen point of a world position and steps the engine so that the handler can
 * react. The hold flag is read through static calls, not through one object, so a drag left open
 * could show in later checks. That is why the tests lift the finger and step once more at the end.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneData.h"
#include "objects/Item.h"
#include "world/DraggableObjects.h"
#include "world/ItemWatcher.h"
#include "world/RestrictedDraggableObject.h"

using namespace engine;

namespace {

class DragHandlerTest : public RoomTest {
protected:
    // Records the handler's events by name.
    void Record(const Ref<world::ICustomDragHandler>& drag) {
        drag->DragStarted().Add([this](world::ICustomDragHandler&) { events.push_back("DragStarted"); });
        drag->OnDown().Add([this](world::ICustomDragHandler&) { events.push_back("OnDown"); });
        drag->DragInProcess().Add([this](world::ICustomDragHandler&) {
            // A drag reports progress over a varying number of frames, so a run of equal reports
            // is stored as one entry. Only the last entry is compared: a report that follows
            // "OnDown" is stored again.
            if (events.empty() || events.back() != "DragInProcess") events.push_back("DragInProcess");
        });
        drag->DragEnded().Add([this](world::ICustomDragHandler&) { events.push_back("DragEnded"); });
        drag->OnUp().Add([this](world::ICustomDragHandler&) { events.push_back("OnUp"); });
    }
    // Grows through a whole test unless the test clears it. The recording lambdas write to it
    // through `this`.
    std::vector<std::string> events;
};

TEST_F(DragHandlerTest, FromTouchToReleaseTheObjectFollowsAndTheEventsComeInOrder) {
    LoadRoom();
    auto box = AddDraggable("box", {0, 0}, 700);
    Record(box->Drag());
    H().TouchDown(0, ScreenOf(Vector2{0, 0}));
    // The object moves from the first physics step; its start events follow in a frame update.
    for (int i = 0; i < 4 && events.empty(); ++i) H().Step();
    // Movement is reported before the start events, so "DragInProcess" leads the list although the
    // drag has not been announced yet.
    EXPECT_EQ(events, (std::vector<std::string>{"DragInProcess", "DragStarted", "OnDown"}));
    EXPECT_TRUE(world::DragHandler::IsHold());
    Slide(0, ScreenOf(Vector2{0, 0}), ScreenOf(Vector2{5, 2}), 30);
    // The object trails the finger. These extra steps let it close the gap to within 0.05 of (5,
    // 2) before its position is checked.
    H().Step(30);
    EXPECT_NEAR(box->transform().Position().x, 5, 0.05f);
    EXPECT_NEAR(box->transform().Position().y, 2, 0.05f);
    // Position() is in screen space, so it is compared with the converted point and not with (5,
    // 2).
    EXPECT_EQ(world::DragHandler::Position(), ScreenOf(Vector2{5, 2}));
    H().TouchUp(0, ScreenOf(Vector2{5, 2}));
    H().Step();
    // The second "DragInProcess" stands for the whole slide. "OnDown" lies between it and the
    // first one, so the two are not merged.
    EXPECT_EQ(events, (std::vector<std::string>{"DragInProcess", "DragStarted", "OnDown", "DragInProcess", "DragEnded", "OnUp"}));
    EXPECT_FALSE(world::DragHandler::IsHold());
    // Resting under a still finger: the last step barely moved it.
    EXPECT_LT(box->Drag()->LastInertia().x, 0.01f);
}

TEST_F(DragHandlerTest, AQuickTapBeforeActivationRaisesNothingAndTheNextDragStartsOnce) {
    LoadRoom();
    auto box = AddDraggable("box", {0, -5.3f}, 700);
    box->SetIsInShelf(true);  // late activation: the finger is in the shelf band
    Record(box->Drag());
    // The finger goes down at y -5.5, within the band where a shelf object activates late. Three
    // steps are too few for that, so the tap ends before any drag exists.
    Vector2 finger = ScreenOf(Vector2{0, -5.5f});
    H().TouchDown(0, finger);
    H().Step(3);
    H().TouchUp(0, finger);
    H().Step(2);
    EXPECT_TRUE(events.empty());
    H().TouchDown(0, ScreenOf(Vector2{0, -5.3f}));
    H().Step();
    // Leaving the band upward lets the drag start without the long hold.
    Slide(0, ScreenOf(Vector2{0, -5.3f}), ScreenOf(Vector2{0, 0}), 4);
    H().Step(2);
    ASSERT_GE(events.size(), 3u);
    // A start left pending by the tap would show here as a second entry.
    EXPECT_EQ(std::count(events.begin(), events.end(), "DragStarted"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnDown"), 1);
    H().TouchUp(0, ScreenOf(Vector2{0, 0}));
    H().Step();
}

TEST_F(DragHandlerTest, AShelfObjectHeldInTheBandFollowsAfterJustOverASecond) {
    LoadRoom();
    auto box = AddDraggable("box", {0, -5.3f}, 700);
    box->SetIsInShelf(true);
    // The touch is 0.3 right of the object's centre. Position x must still read 0 later, so the
    // touch alone may not pull the object under the finger.
    H().TouchDown(0, ScreenOf(Vector2{0.3f, -5.36f}));
    H().StepSeconds(0.5f);
    H().TouchMove(0, ScreenOf(Vector2{2.3f, -5.36f}));
    H().StepSeconds(0.4f);
    // 0.5 + 0.4 = 0.9 s have passed and the finger is already 2 units further right, yet the
    // object has not moved. The move keeps y at -5.36, so the finger stays in the band.
    EXPECT_NEAR(box->transform().Position().x, 0, 1e-4f);
    H().StepSeconds(0.3f);
    // At 1.2 s the hold has become a drag, which puts the delay between 0.9 s and 1.2 s.
    EXPECT_GT(box->transform().Position().x, 0.1f);
    H().TouchUp(0, ScreenOf(Vector2{2.3f, -5.36f}));
    H().Step();
}

// The target never leaves the view sideways nor, with the shelf closed, [-5.25, 10] upright.
TEST_F(DragHandlerTest, TheTargetIsClampedToTheView) {
    LoadRoom();
    auto box = AddDraggable("box", {0, 0}, 700);
    H().TouchDown(0, ScreenOf(Vector2{0, 0}));
    H().Step();
    // Pixel x -500 lies left of the screen and pixel y 0 on its lower edge, so both axes run into
    // their limits in one drag.
    Slide(0, ScreenOf(Vector2{0, 0}), {-500, 0}, 10);
    H().StepSeconds(1.5f);
    // The object stops at the limit instead of following the finger out: x at -11.7, y at -5.25,
    // the lower bound while the shelf is closed.
    EXPECT_NEAR(box->transform().Position().x, -11.7f, 0.02f);
    EXPECT_NEAR(box->transform().Position().y, -5.25f, 0.02f);
    H().TouchUp(0, {-500, 0});
    H().Step();
}

// Neither a destroyed object nor a room left mid-drag leaves the drag state behind.
TEST_F(DragHandlerTest, ADragDoesNotOutliveItsObjectOrItsRoom) {
    LoadRoom();
    auto box = AddDraggable("box", {0, 0}, 700);
    H().TouchDown(0, ScreenOf(Vector2{0, 0}));
    H().Step(3);
    ASSERT_TRUE(world::DragHandler::IsHold());
    Object::Destroy(box->object());
    H().Step(2);
    // The finger is still down here. The object's destruction alone has to clear both the hold
    // flag and the router's current drag.
    EXPECT_FALSE(world::DragHandler::IsHold());
    EXPECT_FALSE(Router()->CurrentDrag());
    // The release arrives after its object is gone. It frees finger 0, which the next part uses
    // again.
    H().TouchUp(0, ScreenOf(Vector2{0, 0}));
    H().Step();

    auto other = AddDraggable("other", {0, 0}, 700);
    H().TouchDown(0, ScreenOf(Vector2{0, 0}));
    H().Step(3);
    ASSERT_TRUE(world::DragHandler::IsHold());
    // The second way to lose a drag: the room is replaced while the object is held.
    ASSERT_TRUE(H().LoadSceneFromString(RoomScene(32).dump(), "NextRoom"));
    H().Step();
    EXPECT_FALSE(world::DragHandler::IsHold());
    H().TouchUp(0, ScreenOf(Vector2{0, 0}));
    H().Step();
    auto next = AddDraggable("next", {3, 0}, 700);
    // Finger 1 is used this time, so the new drag does not depend on the finger that was down
    // during the scene change.
    H().TouchDown(1, ScreenOf(Vector2{3, 0}));
    H().Step(3);
    EXPECT_TRUE(world::DragHandler::IsHold());
    // Comparing identifiers shows that the router holds the new object's drag and not one from the
    // room before.
    EXPECT_EQ(Router()->CurrentDrag().Id(), next->Drag().Id());
    H().TouchUp(1, ScreenOf(Vector2{3, 0}));
    H().Step();
}

TEST_F(DragHandlerTest, AForcedEndWithoutItsFingerRaisesDragEndedAlone) {
    LoadRoom();
    auto box = AddDraggable("box", {0, 0}, 700);
    Record(box->Drag());
    H().TouchDown(0, ScreenOf(Vector2{0, 0}));
    H().Step(3);
    // Drops the start events, so the list shows only what the forced end raises.
    events.clear();
    // -1 is not the finger that holds the object. The drag ends, but finger 0 is still down: no
    // "OnUp" is raised and the hold flag stays set until the real release.
    box->Drag()->DragEnd(-1, true);
    EXPECT_EQ(events, (std::vector<std::string>{"DragEnded"}));
    EXPECT_TRUE(world::DragHandler::IsHold());
    H().TouchUp(0, ScreenOf(Vector2{0, 0}));
    H().Step();
}

}  // namespace

namespace {

// The restricted handler: axis locks, a speed limit and the pull report.
TEST_F(DragHandlerTest, ARestrictedHandlerLocksAxesLimitsSpeedAndReportsAPull) {
    struct Case {
        const char* what;
        bool moveX, moveY;
        float maxSpeed;
        Vector3 expected;  // after a second of dragging toward (4, 4); none: only bounded by the speed
        bool pulled;
    };
    const Case cases[] = {
        {"free", true, true, -1, {4, 4, 0}, true},
        {"sideways only", true, false, -1, {4, 0, 0}, true},
        {"still", true, true, 0, {0, 0, 0}, true},
        {"one unit a second", true, true, 1, {-1, -1, -1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh room for each case, so no vehicle from an earlier pass lies under the finger.
        LoadRoom();
        Object o = Object::Create("vehicle", Room()->ItemParent());
        o.AddComponent<BoxCollider>()->SetTrigger(true);
        auto handler = o.AddComponent<world::RestrictedDraggableObject>();
        handler->_moveX = c.moveX;
        handler->_moveY = c.moveY;
        // -1 means no limit, as the free case reaches (4, 4) within the second; 0 keeps the object
        // in place.
        handler->_maxSpeed = c.maxSpeed;
        int pulls = 0;
        handler->OnPullOut = [&pulls] { ++pulls; };
        auto box = o.AddComponent<world::BaseInteractable>();
        box->SetLayer(700);
        box->SetIsInShelf(false);
        // Brings the new collider's placement to the physics side before the touch has to find it.
        Physics::SyncTransforms();
        H().TouchDown(0, ScreenOf(Vector2{0, 0}));
        // The step lets the handler take the touch at (0, 0) before the finger jumps to (4, 4).
        H().Step();
        H().TouchMove(0, ScreenOf(Vector2{4, 4}));
        H().StepSeconds(1);
        Vector3 p = o.transform().Position();
        // A negative z marks the case without a fixed end point. After one second at one unit a
        // second the path is at most 1 long, and equal x and y show that the limit keeps the
        // direction: each is at most about 0.71.
        if (c.expected.z < 0) {
            EXPECT_GT(p.x, 0.05f);
            EXPECT_NEAR(p.x, p.y, 1e-4f);
            EXPECT_LE(std::sqrt(p.x * p.x + p.y * p.y), 1.0f);
        } else {
            EXPECT_NEAR(p.x, c.expected.x, 0.05f);
            EXPECT_NEAR(p.y, c.expected.y, 0.05f);
        }
        // The pull is reported even when the speed limit of 0 stops the object from moving, so it
        // does not depend on movement.
        EXPECT_EQ(pulls > 0, c.pulled);
        H().TouchUp(0, ScreenOf(Vector2{4, 4}));
        H().Step();
    }
}

TEST_F(DragHandlerTest, HeldItemsArePublishedOnceEach) {
    LoadRoom();
    auto list = std::make_shared<world::DraggableObjects>();
    std::vector<std::string> seen;
    list->OnItemAdd().Add([&](Ref<objects::Item>) { seen.push_back("add"); });
    list->OnItemRemove().Add([&](Ref<objects::Item>) { seen.push_back("remove"); });
    Object o = Object::Create("ball", Room()->ItemParent());
    // Kept inactive until the watcher has its list, so that the watcher does not become active
    // without one.
    o.SetActive(false);
    o.AddComponent<BoxCollider>()->SetTrigger(true);
    auto item = o.AddComponent<objects::Item>();
    o.AddComponent<world::ItemWatcher>()->_draggableObjects = list;
    o.SetActive(true);
    item->Initialize(false);
    Physics::SyncTransforms();
    H().TouchDown(0, ScreenOf(Vector2{0, 0}));
    H().Step(3);
    EXPECT_EQ(list->Items().size(), 1u);
    EXPECT_EQ(item->Layer(), objects::Item::kDragLayer);
    LogCapture log;
    // The drag has already published the item. Adding it again is logged and raises no second
    // "add".
    list->AddItem(item);
    EXPECT_TRUE(log.ContainsPart("[ball] is already in the list of DragableObjects!"));
    H().TouchUp(0, ScreenOf(Vector2{0, 0}));
    H().Step();
    // The release has already taken the item out, so this is logged as well and `seen` keeps one
    // entry of each kind.
    list->RemoveItem(item);
    EXPECT_TRUE(log.ContainsPart("[ball] is NOT in the list of DragableObjects!"));
    EXPECT_EQ(seen, (std::vector<std::string>{"add", "remove"}));
    // The drag layer is given up for the one that height dictates: 700 at y 0, plus the item's
    // default offset of 1.
    EXPECT_EQ(item->Layer(), 701);
}

}  // namespace
