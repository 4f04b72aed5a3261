#include "RoomFixture.h"
#include "engine/core/Log.h"
#include "shelf/BottomShelf.h"
#include "world/CameraController.h"

using namespace engine;

namespace {

class RoomScrollTest : public RoomTest {
protected:
    // A finger scroll of the empty room from one world x to another, held still at the end.
    void Swipe(float fromX, float toX, int steps, int holdFrames) {
        Vector2 from = ScreenOf(Vector2{fromX, 2}), to = ScreenOf(Vector2{toX, 2});
        H().TouchDown(0, from);
        H().Step();
        Slide(0, from, to, steps);
        H().Step(holdFrames);
        H().TouchUp(0, to);
        H().Step();
    }
};

// A 32-unit room on a 23.4-unit view moves at most 4.3 either way; its y and z stay as
// authored; a finger that stopped before lifting leaves no glide.
TEST_F(RoomScrollTest, TheFingerScrollIsClampedAndKeepsTheRoomsHeight) {
    LoadRoom(32, {0, 0.5, 2});
    EXPECT_NEAR(Room()->MaxX(), 4.3f, 1e-4f);
    Swipe(-8, 2, 20, 10);
    EXPECT_NEAR(RoomX(), 4.3f, 1e-4f);
    EXPECT_EQ(Room()->transform().Position().y, 0.5f);
    EXPECT_EQ(Room()->transform().Position().z, 2.0f);
    Swipe(2, 0, 10, 10);
    float released = RoomX();
    EXPECT_NEAR(released, 2.3f, 0.01f);
    H().StepSeconds(2.1f);
    EXPECT_NEAR(RoomX(), released, 1e-4f);
    // A fast swipe glides on, never past the limit.
    Swipe(0, -4, 3, 0);
    float fast = RoomX();
    H().StepSeconds(0.5f);
    EXPECT_LT(RoomX(), fast - 0.1f);
    H().StepSeconds(2);
    EXPECT_NEAR(RoomX(), -4.3f, 1e-4f);
    EXPECT_EQ(Room()->transform().Position().y, 0.5f);
}

TEST_F(RoomScrollTest, ARoomNoWiderThanTheViewDoesNotScroll) {
    for (float length : {23.4f, 10.0f}) {
        SCOPED_TRACE(length);
        LoadRoom(length);
        EXPECT_EQ(Room()->MaxX(), 0.0f);
        Swipe(-5, 5, 10, 0);
        H().StepSeconds(2.1f);
        EXPECT_EQ(RoomX(), 0.0f);
    }
}

// While an object is dragged at a screen edge the room scrolls by itself: 30 units a second at
// the very edge, nothing at 12.5 % of the width in, nothing over the shelf band.
TEST_F(RoomScrollTest, TheEdgeScrollFollowsTheDraggingFinger) {
    struct Case {
        const char* what;
        Vector2 finger;  // screen pixels
        float speed;     // room units a second, to the right
    };
    const Case cases[] = {
        {"left edge", {0, 700}, 30},
        {"right edge", {2340, 700}, -30},
        {"half way into the left zone", {146.25f, 700}, 15},
        {"the inner border of the zone", {292.5f, 700}, 0},
        {"over the shelf band", {0, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadRoom(100);
        auto box = AddDraggable("box", {0, 0}, 700, {30, 30});
        H().TouchDown(0, c.finger);
        H().Step(3);
        ASSERT_TRUE(world::DragHandler::IsHold());
        float start = RoomX();
        H().StepSeconds(1);
        EXPECT_NEAR(RoomX() - start, c.speed, 1.0f);
        H().TouchUp(0, c.finger);
        H().Step();
    }
}

TEST_F(RoomScrollTest, APauseDuringAScrollLeavesNoListenerBehind) {
    LoadRoom();
    H().TouchDown(0, ScreenOf(Vector2{0, 2}));
    H().Step();
    ASSERT_TRUE(Room()->IsScroling());
    EXPECT_EQ(Router()->OnTouchUp().Count(), 1u);
    Engine::Pause(true);
    Engine::Pause(false);
    H().Step();
    EXPECT_FALSE(Room()->IsScroling());
    EXPECT_EQ(Router()->OnTouchUp().Count(), 0u);
    H().TouchUp(0, ScreenOf(Vector2{0, 2}));
    H().Step();
    Swipe(0, 1, 3, 3);
    EXPECT_EQ(Router()->OnTouchUp().Count(), 0u);
}

TEST_F(RoomScrollTest, AScrollStartWithoutACameraIsLoggedAndTheRoomCarriesOn) {
    LoadRoom();
    LogCapture log;
    Object::Destroy(H().Find("Main Camera"));
    H().Step();
    Room()->StartScroling(4);
    EXPECT_TRUE(log.ContainsPart("_fingerId: + 4"));
    EXPECT_TRUE(Room()->IsScroling());
    H().Step(3);
    Room()->StopScrolling(4);
    EXPECT_FALSE(Room()->IsScroling());
}

TEST_F(RoomScrollTest, ATapOnTheEmptyRoomClosesTheOpenShelfAndAScrollKeepsItOpen) {
    LoadRoom();
    auto shelf = Object::Create("Shelf").AddComponent<shelf::BottomShelf>();
    H().Step();
    shelf->Open();
    H().StepSeconds(2);
    Swipe(-6, 0, 10, 2);
    EXPECT_TRUE(shelf->IsOpened());
    EXPECT_GT(shelf->TimeLeft(), 4.5f);
    H().Tap(ScreenOf(Vector2{3, 2}));
    H().Step();
    EXPECT_FALSE(shelf->IsOpened());
}

TEST_F(RoomScrollTest, ThePlayTimerRunsOncePerVisit) {
    LoadRoom();
    EXPECT_TRUE(Room()->IsTimerRunning());
    H().StepSeconds(299);
    EXPECT_TRUE(Room()->IsTimerRunning());
    H().StepSeconds(1.1f);
    EXPECT_FALSE(Room()->IsTimerRunning());
}

TEST_F(RoomScrollTest, TheCameraReturnsToItsRestFraming) {
    LoadRoom();
    auto camera = Camera::Main();
    auto controller = camera->object().AddComponent<world::CameraController>();
    EXPECT_EQ(world::CameraController::Instance(), controller);
    camera->SetOrthographicSize(4);
    camera->transform().SetEulerAngles({0, 0, 12});
    controller->ReturnZeroRotate();
    EXPECT_TRUE(controller->IsAnimating());
    H().StepSeconds(0.35f);
    EXPECT_FALSE(controller->IsAnimating());
    EXPECT_NEAR(camera->OrthographicSize(), 5.4f, 1e-4f);
    EXPECT_NEAR(camera->transform().EulerAngles().z, 0, 1e-3f);
}

}  // namespace
