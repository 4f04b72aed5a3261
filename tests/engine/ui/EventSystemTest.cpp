/*
 * Checks how touches become pointer events and which object receives them. A test builds canvases
 * and elements, adds recorders that write into one log held by the fixture, feeds touches through
 * Input and steps the engine, then looks for lines such as "click Drawer". Where a test queries
 * raycasts directly, it first updates the canvases or runs a frame so that changed orders and
 * components count. Two tests reset the engine and build their own event system in place of the
 * fixture's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "Recorder.h"
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/PointerInputModule.h"

namespace engine::uitest {
namespace {

// Overlay canvas on a 2340 x 1080 screen, no scaler: canvas (0, 0) is screen (1170, 540).
constexpr Vector2 kCentre{1170, 540};

// gtest builds a new fixture for each test, so the log starts empty; within a test it keeps
// growing until it is cleared.
class EventSystemTest : public UiTest {
protected:
    // Adds a new recorder on each call, even if the object already has one. The recorder keeps a
    // raw pointer to the fixture's log.
    Ref<Recorder> Record(Object o) {
        auto r = o.AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Matches a whole line, and only tells that it occurred at least once. Use std::count for how
    // often, and clear the log before checking a later step.
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    std::vector<std::string> log;
};

TEST_F(EventSystemTest, EventsBubbleToTheFirstHandlerAboveTheHit) {
    auto canvas = MakeCanvas("Canvas");
    auto outer = MakeRect("Outer", canvas->transform(), {}, {600, 600});
    Record(outer->object());
    auto drawer = MakeRect("Drawer", outer->transform(), {}, {400, 400});
    Record(drawer->object());
    Record(drawer->object());  // two handlers on one object both hear it
    auto handle = MakeRect("Handle", drawer->transform(), {}, {200, 200});
    // The only element here that can be hit. Handle above it has no recorder, so the press has to
    // climb two levels to reach Drawer.
    auto knob = MakeImage("Knob", handle->transform(), {}, {100, 100});

    Tap(kCentre);
    EXPECT_EQ(std::count(log.begin(), log.end(), "down Drawer"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "click Drawer"), 2);
    EXPECT_FALSE(Logged("down Outer"));
    EXPECT_FALSE(Logged("click Outer"));
    // Either of the two recorders will do, as both heard the same click.
    auto rec = drawer->object().GetComponent<Recorder>();
    EXPECT_EQ(rec->lastHit, knob->object());
    EXPECT_EQ(rec->lastPress, drawer->object());
    // Hover goes to every object on the way up, and is left when the finger lifts.
    EXPECT_TRUE(Logged("enter Outer"));
    EXPECT_TRUE(Logged("exit Outer"));

    // 250 is inside Outer's half width of 300 but beyond Drawer's 200 and Knob's 50.
    log.clear();
    Tap(kCentre + Vector2{250, 0});  // on Outer's rectangle, but nothing there is hit
    EXPECT_TRUE(log.empty());
}

// One drag to try: the screen's density, how far the finger moves in pixels, and whether lifting
// it should still click. The drag events are expected exactly when the click is not.
struct DragCase {
    float dpi;
    float distance;
    bool clicks;
};

// At 400 dpi the threshold is 10 * 400 / 160 = 25 pixels, so 20 still clicks and 30 drags.
TEST_F(EventSystemTest, NoClickOnceADragHasBegun) {
    // 10 pixels at 160 dpi, scaled up on denser screens.
    const DragCase cases[] = {{160, 8, true}, {160, 12, false}, {400, 20, true}, {400, 30, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.distance << " px");
        log.clear();
        // Drops the fixture's event system and the previous case's objects, so screen, density and
        // event system are set up again below.
        Engine::Reset();
        Screen::SetSize(2340, 1080);
        Screen::SetDpi(c.dpi);
        Object es = Object::Create("EventSystem");
        es.AddComponent<EventSystem>();  // a touch module is added on first use
        auto canvas = MakeCanvas("Canvas");
        auto list = MakeRect("List", canvas->transform(), {}, {800, 800});
        auto drag = list->object().AddComponent<DragRecorder>();
        drag->log = &log;
        auto item = MakeImage("Item", list->transform(), {}, {300, 300});
        Record(item->object());

        // Drag takes five steps, so 12 pixels arrive as 2.4 a frame. The drag begins only if the
        // distance is measured from where the press started, not from frame to frame.
        Drag(kCentre, kCentre + Vector2{c.distance, 0});
        EXPECT_EQ(Logged("click Item"), c.clicks);
        // Item has no drag handler, so the drag goes to the list above it while the press stays
        // with Item.
        EXPECT_EQ(Logged("begin-drag List"), !c.clicks);
        EXPECT_EQ(Logged("end-drag List"), !c.clicks);
        EXPECT_EQ(Logged("drop List"), !c.clicks);  // released over the list itself
        EXPECT_TRUE(Logged("up Item"));
        if (!c.clicks) {
            EXPECT_GT(drag->drags, 0);
        }
    }
}

TEST_F(EventSystemTest, CanvasOrderThenElementOrderDecideTheHit) {
    auto low = MakeCanvas("Low", 5);
    auto high = MakeCanvas("High", 10);
    auto under = MakeImage("Under", high->transform(), {}, {200, 200});
    auto over = MakeImage("Over", high->transform(), {}, {200, 200});  // later sibling, drawn on top
    auto other = MakeImage("Other", low->transform(), {}, {200, 200});
    auto noTarget = MakeImage("Glass", high->transform(), {}, {200, 200});
    // Glass is the last sibling on the higher canvas and would come first if it were a target;
    // instead it is missing from the three hits.
    noTarget->SetRaycastTarget(false);
    Canvas::ForceUpdateCanvases();

    const auto& hits = system->RaycastAll(kCentre);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object, over->object());
    EXPECT_EQ(hits[1].object, under->object());
    EXPECT_EQ(hits[2].object, other->object());

    // High drops from 10 to 1, below Low's 5, so Other now comes before both of High's images.
    high->SetSortingOrder(1);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(system->RaycastFirst(kCentre).object, other->object());

    // Only its own canvas's elements: without its raycaster a canvas takes no touches.
    Object::Destroy(low->GetComponent<GraphicRaycaster>());
    // Lets the destroy take effect before the next query.
    Engine::Frame();
    EXPECT_EQ(system->RaycastFirst(kCentre).object, over->object());
}

TEST_F(EventSystemTest, NestedCanvasesAreHitByTheirOwnRaycaster) {
    auto root = MakeCanvas("Root", 0);
    auto popup = MakeRect("Popup", root->transform(), {}, {300, 300});
    auto nested = popup->object().AddComponent<Canvas>();
    auto inPopup = MakeImage("InPopup", popup->transform(), {}, {200, 200});
    auto later = MakeImage("Later", root->transform(), {}, {200, 200});  // after the popup in the tree
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(system->RaycastFirst(kCentre).object, later->object());
    EXPECT_EQ(system->RaycastAll(kCentre).size(), 1u);  // the root's raycaster skips the nested canvas

    popup->object().AddComponent<GraphicRaycaster>();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(system->RaycastFirst(kCentre).object, later->object());  // drawn with the root: under "Later"
    // The order of 3 counts against the root's 0 only once the nested canvas overrides its
    // sorting.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(3);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(system->RaycastFirst(kCentre).object, inPopup->object());
}

TEST_F(EventSystemTest, CanvasGroupsBlockRaycastsAndInteraction) {
    auto canvas = MakeCanvas("Canvas");
    auto back = MakeImage("Back", canvas->transform(), {}, {400, 400});
    Record(back->object());
    auto popup = MakeRect("Popup", canvas->transform(), {}, {400, 400});
    auto group = popup->object().AddComponent<CanvasGroup>();
    auto button = MakeImage("Ok", popup->transform(), {}, {200, 200});
    int clicks = 0;
    button->object().AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });

    // Back lies under the button but is a sibling of Popup, not a parent of the hit, so the click
    // does not bubble to it.
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Logged("click Back"));

    group->SetBlocksRaycasts(false);  // touches pass through the whole popup
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Logged("click Back"));

    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);  // still hit, but the button does nothing
    // Removes the "click Back" of the step before, which would fail the check below.
    log.clear();
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Logged("click Back"));
}

TEST_F(EventSystemTest, PhysicsRaycasterHitsWorldCollidersBelowOverlays) {
    Object cam = Object::Create("Main Camera");
    cam.SetTag(Camera::kMainTag);
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    cam.AddComponent<PhysicsRaycaster>();
    Object prop = Object::Create("Drawer");
    prop.transform().SetPosition({2, 1, 0});
    prop.AddComponent<BoxCollider>();
    // Knob has no collider, so the prop itself is the expected hit.
    auto knob = Object::Create("Knob", prop.transform());
    knob.transform().SetLocalPosition({0, 0, 0});
    Record(prop);
    Engine::RunFrames(2);  // a physics step places the collider

    // World (2, 1) under a camera of half-height 5.4 on 1080 pixels: 100 pixels a unit.
    Vector2 onProp = kCentre + Vector2{200, 100};
    Tap(onProp);
    EXPECT_TRUE(Logged("click Drawer"));
    EXPECT_EQ(prop.GetComponent<Recorder>()->lastHit, prop);
    log.clear();
    // The screen's centre looks at world (0, 0), away from the prop at (2, 1).
    Tap(kCentre);
    EXPECT_FALSE(Logged("click Drawer"));

    // A full-screen fade image takes every touch while it is a raycast target.
    auto fade = MakeCanvas("Fade", 9999);
    auto image = MakeImage("UiImage", fade->transform(), {}, {0, 0});
    auto rect = image->GetRectTransform();
    // With a size of zero, anchors at opposite corners stretch the image over the whole canvas.
    rect->SetAnchors({0, 0}, {1, 1});
    // Being invisible does not let touches through; only the raycast target flag does.
    image->SetColor(Color::Clear());
    log.clear();
    Tap(onProp);
    EXPECT_FALSE(Logged("click Drawer"));
    image->SetRaycastTarget(false);
    Tap(onProp);
    EXPECT_TRUE(Logged("click Drawer"));
}

TEST_F(EventSystemTest, TouchesStayReadableAndADisabledSystemSendsNothing) {
    auto canvas = MakeCanvas("Canvas");
    auto image = MakeImage("Button", canvas->transform(), {}, {200, 200});
    Record(image->object());
    Input::TouchDown(0, kCentre);
    Engine::Frame();
    EXPECT_TRUE(Logged("down Button"));
    EXPECT_EQ(Input::TouchCount(), 1);  // the interface read it; nothing was consumed
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Ends this press first, so that the tap after disabling is a new one.
    Input::TouchUp(0, kCentre);
    Engine::Frame();

    EXPECT_EQ(EventSystem::Current(), system);
    system->SetEnabled(false);
    EXPECT_FALSE(EventSystem::Current());
    log.clear();
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheOthersRun) {
    struct Thrower : Component, IPointerClickHandler {
        void OnPointerClick(const PointerEvent&) override { throw std::runtime_error("broken"); }
    };
    auto canvas = MakeCanvas("Canvas");
    auto image = MakeImage("Button", canvas->transform(), {}, {200, 200});
    // Added before the recorder on the same object, so both handle one click and the exception
    // must not keep it from the recorder.
    image->object().AddComponent<Thrower>();
    Record(image->object());
    // Has to exist before the tap to catch what is logged during it.
    LogCapture capture;
    Tap(kCentre);
    EXPECT_TRUE(capture.ContainsPart("broken"));
    EXPECT_TRUE(Logged("click Button"));
}

// The most recent finger alone drives the interface; the one it replaces is cancelled.
class LatestTouchModule : public PointerInputModule {
public:
    // Only the finger in latest_ reaches ProcessTouch. When finger 1 lands while finger 0 is down,
    // 0 is cancelled and its later lift is ignored, so it cannot click. If several fingers land in
    // one frame, the last in the list wins.
    void Process() override {
        const auto& touches = Input::Touches();
        for (const auto& t : touches)
            if (t.phase == TouchPhase::Began && t.fingerId != latest_) {
                // Must run before latest_ is overwritten. The check covers the start, when no
                // finger has been followed yet.
                if (FindPointer(latest_)) CancelPointer(latest_);
                latest_ = t.fingerId;
            }
        if (const Touch* t = Input::FindTouch(latest_)) ProcessTouch(*t);
    }

private:
    // Kept after the finger lifts; a new touch with the same id is then processed without a
    // cancel.
    int latest_ = -1;
};

TEST_F(EventSystemTest, AReplacementModuleCancelsAPressWithoutAClick) {
    Engine::Reset();
    Screen::SetSize(2340, 1080);
    Object es = Object::Create("EventSystem");
    system = es.AddComponent<EventSystem>();
    // Present before the first frame, so the event system does not add its own touch module; the
    // last check relies on this.
    es.AddComponent<LatestTouchModule>();
    auto canvas = MakeCanvas("Canvas");
    auto a = MakeImage("A", canvas->transform(), {-400, 0}, {200, 200});
    auto b = MakeImage("B", canvas->transform(), {400, 0}, {200, 200});
    Record(a->object());
    Record(b->object());

    Input::TouchDown(0, kCentre + Vector2{-400, 0});
    Engine::Frame();
    Input::TouchDown(1, kCentre + Vector2{400, 0});
    Engine::Frame();
    // Cancelling still sends up and exit, so A is not left looking pressed or hovered.
    EXPECT_TRUE(Logged("up A"));
    EXPECT_TRUE(Logged("exit A"));
    // Finger 0 lifts over A, which would be a click had its press not been cancelled.
    Input::TouchUp(0, kCentre + Vector2{-400, 0});
    Engine::Frame();
    Input::TouchUp(1, kCentre + Vector2{400, 0});
    Engine::Frame();
    EXPECT_FALSE(Logged("click A"));
    EXPECT_TRUE(Logged("click B"));
    EXPECT_FALSE(es.GetComponent<TouchInputModule>());
}

}  // namespace
}  // namespace engine::uitest
