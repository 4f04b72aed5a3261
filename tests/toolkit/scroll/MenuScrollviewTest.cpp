/*
 * Plays touches on a looping scroll view frame by frame and checks what it does with them: the
 * order of its children, the position of the strip, the sound clips and the callbacks. Boot builds
 * a fresh scene, and the touch helpers queue an input, move the scroll view's own clock on and run
 * one frame. A recording subclass turns callbacks into strings, so a test can compare a whole
 * sequence at once. Most horizontal tests run two frames first, because the strip moves one child
 * a frame until it is balanced. The last test builds its screen from templates instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchInputModule.h"
#include "engine/ui/UiImage.h"
#include "frame/audio/AudioManager.h"
#include "toolkit/scroll/MenuScrollview.h"
#include "toolkit/scroll/TestScroll.h"

using namespace engine;
using toolkit::MenuScrollview;

namespace {

// Writes down every callback and keeps its own clock for the release speed.
class RecordingScroll : public MenuScrollview {
public:
    // Callbacks in the order they came; tests compare the whole list, so an extra or swapped call
    // fails too.
    std::vector<std::string> calls;
    int64_t clock = 1'000'000;

    void SetOrientation(Orientation o) { orientation = o; }
    // The child chosen as the nearest one, readable right after the lift, before the strip has got
    // there.
    engine::Transform Centred() const { return nearestObjectInCenter; }

protected:
    static std::string NameOf(Object o) { return o ? o.Name() : "none"; }
    void OnItemClicked(Object o) override { calls.push_back("item clicked " + NameOf(o)); }
    void OnItemPressed(Object o) override { calls.push_back("item pressed " + NameOf(o)); }
    void OnItemReleased(Object o) override { calls.push_back("item released " + NameOf(o)); }
    void OnInnerItemClicked(Object o) override { calls.push_back("inner clicked " + NameOf(o)); }
    void OnInnerItemPressed(Object o) override { calls.push_back("inner pressed " + NameOf(o)); }
    void OnInnerItemReleased(Object o) override { calls.push_back("inner released " + NameOf(o)); }
    // Replaces the real time, so the release speed depends only on the milliseconds a test passes
    // in and not on how fast the machine runs.
    int64_t CurrentMilliseconds() const override { return clock; }
};

using Calls = std::vector<std::string>;

// A 1920 x 1080 phone with the main camera at the origin, an event system, the audio pool and
// a scroll view of five items 200 wide (each with a 100-wide "Inner" element) 100 apart.
class MenuScrollviewTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(1920, 1080); }
    void TearDown() override { Engine::Reset(); }

    // What every screen here stands on: the main camera, an event system with touch input and
    // the audio pool.
    static void AddCameraEventsAndAudio() {
        // Needed before any touch: the canvas is drawn through the camera, and the input module
        // turns touches into events.
        Object camera = Object::Create("Main Camera");
        camera.SetTag(Camera::kMainTag);
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<Camera>();
        Object events = Object::Create("EventSystem");
        events.AddComponent<EventSystem>();
        events.AddComponent<TouchInputModule>();
        Object::Create("AudioManager").AddComponent<frame::AudioManager>();
    }

    // Resets everything, so a test can call it once per case and start each from the same state.
    // Objects fetched before the call belong to the old scene and must be looked up again.
    void Boot(int width, int height, MenuScrollview::Orientation orientation = MenuScrollview::Orientation::Horizontal,
              int count = 5, float spacing = 100) {
        Engine::Reset();
        Screen::SetSize(width, height);
        AddCameraEventsAndAudio();

        Object holder = Object::Create("Menu");
        holder.AddComponent<RectTransform>();
        holder.AddComponent<Canvas>();
        holder.AddComponent<CanvasScaler>();
        holder.AddComponent<GraphicRaycaster>();
        scroll = holder.AddComponent<RecordingScroll>();
        // Must come before CreateScrollView, which lays the items out along the chosen axis.
        scroll->SetOrientation(orientation);
        std::vector<Object> items;
        for (int i = 0; i < count; ++i) {
            Object item = Object::Create("Item");
            // 200 wide plus the default spacing of 100 puts neighbours 300 apart, the step behind
            // most numbers in these tests.
            item.AddComponent<RectTransform>()->SetSizeDelta({200, 200});
            item.AddComponent<UiImage>();
            Object inner = Object::Create("Inner", item.transform());
            inner.AddComponent<RectTransform>()->SetSizeDelta({100, 100});
            inner.AddComponent<UiImage>();
            items.push_back(item);
        }
        scroll->CreateScrollView(items, spacing);
        scroll->SetTouchEnabled(true);
        // Brings the layout up to date at once, so tests can read positions before the first
        // frame.
        Canvas::ForceUpdateCanvases();
        // Clips played during the set-up would otherwise be counted with those of the test.
        Audio::ClearPlayLog();
    }

    // A frame of input, with the scroll view's clock moved on by ms first.
    void Frame(int ms = 16) {
        scroll->clock += ms;
        Engine::Frame();
    }
    void Down(Vector2 p) {
        Input::TouchDown(0, p);
        Frame();
    }
    void MoveTo(Vector2 p, int ms = 16) {
        Input::TouchMove(0, p);
        Frame(ms);
    }
    void Up(Vector2 p, int ms = 16) {
        Input::TouchUp(0, p);
        Frame(ms);
    }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }

    // Looks an item up by its number in the list. The number is its name and stays with it when
    // the looping strip reorders the children, so a sibling index would not do.
    Object Item(const std::string& name) const { return scroll->ScrollRect()->transform().Find(name).object(); }
    // The children from first to last in sibling order, which shows what the balancing has moved.
    std::vector<std::string> SiblingNames() const {
        std::vector<std::string> names;
        for (Transform child : scroll->ScrollRect()->transform().Children()) names.push_back(child.Name());
        return names;
    }
    float WorldX(const std::string& name) const { return Item(name).transform().Position().x; }
    float StripX() const { return scroll->ScrollRect()->AnchoredPosition().x; }
    std::vector<std::string> Clips() const {
        std::vector<std::string> clips;
        for (const auto& play : Audio::PlayLog()) clips.push_back(play.clip);
        return clips;
    }

    // Warnings other than those of the stand-ins for the two scroll sounds, which are not authored.
    int OtherWarnings() const {
        int count = 0;
        for (const auto& line : log.Lines())
            if (line.level >= LogLevel::Warning && line.text.find("stand-in tone") == std::string::npos) ++count;
        return count;
    }

    const Vector2 centre{960, 540};
    Ref<RecordingScroll> scroll;
    // Lives as long as the test, not as long as one Boot, so it gathers the lines of all cases in
    // a loop.
    LogCapture log;
};

TEST_F(MenuScrollviewTest, ItemsAreLaidOutNamedAndGivenTheirOwnCanvasInListOrder) {
    struct Case {
        MenuScrollview::Orientation orientation;
        Vector2 step;
        float match;
    };
    // Horizontal items go to the right and vertical ones downwards, hence the negative y. The
    // scaler goes with the other axis: 1 matches the height for a horizontal strip, 0 the width
    // for a vertical one.
    for (Case c : {Case{MenuScrollview::Orientation::Horizontal, {300, 0}, 1},
                   Case{MenuScrollview::Orientation::Vertical, {0, -300}, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        Boot(1920, 1080, c.orientation);
        // No frame has run since Boot, so the looping strip has not begun to move children and
        // list order still holds.
        EXPECT_EQ(SiblingNames(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        for (int i = 0; i < 5; ++i) {
            Object item = Item(std::to_string(i + 1));
            EXPECT_EQ(RectTransform::Of(item)->AnchoredPosition(), c.step * static_cast<float>(i));
            auto canvas = item.GetComponent<Canvas>();
            ASSERT_TRUE(canvas);
            EXPECT_TRUE(canvas->OverrideSorting());
            EXPECT_EQ(canvas->SortingOrder(), 100);
            EXPECT_TRUE(item.GetComponent<CanvasGroup>());
            EXPECT_TRUE(item.GetComponent<GraphicRaycaster>());
        }
        EXPECT_EQ(scroll->DistanceBtwContents(), 300.0f);
        EXPECT_EQ(scroll->GetCurrentObjectInCenter(), Item("1"));
        auto canvas = scroll->GetComponent<Canvas>();
        EXPECT_EQ(canvas->GetRenderMode(), RenderMode::ScreenSpaceCamera);
        EXPECT_EQ(canvas->SortingOrder(), 100);
        auto scaler = scroll->GetComponent<CanvasScaler>();
        EXPECT_EQ(scaler->ReferenceResolution(), Vector2(1080, 1080));
        EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match);
        EXPECT_TRUE(scroll->transform().Find("ScrollView_main/ScrollView_rect"));
    }
}

// The looping strip keeps about as many children left of the centre as right of it, moving one
// child a frame; children far out are hidden.
TEST_F(MenuScrollviewTest, HorizontalStripBalancesOneChildAFrameAndHidesFarChildren) {
    // "1" starts in the centre with four children on its right and none on its left. Each frame
    // takes the last child to the front, 300 before the first: "5" goes to -300, then "4" to -600.
    // With two on either side the third frame moves nothing.
    Frame();
    EXPECT_EQ(SiblingNames(), (std::vector<std::string>{"5", "1", "2", "3", "4"}));
    EXPECT_EQ(RectTransform::Of(Item("5"))->AnchoredPosition(), Vector2(-300, 0));
    Frame();
    EXPECT_EQ(SiblingNames(), (std::vector<std::string>{"4", "5", "1", "2", "3"}));
    EXPECT_EQ(RectTransform::Of(Item("4"))->AnchoredPosition(), Vector2(-600, 0));
    Frame();
    EXPECT_EQ(SiblingNames(), (std::vector<std::string>{"4", "5", "1", "2", "3"}));
    std::vector<int> orders;
    for (const char* name : {"4", "5", "1", "2", "3"}) orders.push_back(Item(name).GetComponent<Canvas>()->SortingOrder());
    EXPECT_EQ(orders, (std::vector<int>{2010, 2020, 1990, 1980, 1970}));

    // 200 wide plus 1500 apart is a step of 1700 canvas units, 17 world units at 100 pixels each.
    // Three half screen heights are 3 * 5.4 = 16.2, so both neighbours are just beyond the limit
    // and get alpha 0.
    Boot(1920, 1080, MenuScrollview::Orientation::Horizontal, 3, 1500);  // 17 world units apart
    Frame();
    EXPECT_EQ(SiblingNames(), (std::vector<std::string>{"3", "1", "2"}));
    std::vector<float> alphas;
    for (const char* name : {"3", "1", "2"}) alphas.push_back(Item(name).GetComponent<CanvasGroup>()->GetAlpha());
    EXPECT_EQ(alphas, (std::vector<float>{0, 1, 0})) << "beyond three half screen heights from the centre";
}

TEST_F(MenuScrollviewTest, PressAndReleaseOnTheCentredItemClicksIt) {
    struct Case {
        float offset;  // pixels right of the centre
        const char* inner;
    };
    // Inner reaches 50 pixels from the centre and the item 100. A touch at 70 therefore misses
    // Inner and lands on the item itself, which is then reported as the inner element too.
    for (Case c : {Case{0, "Inner"}, Case{70, "1"}}) {
        SCOPED_TRACE(c.inner);
        Boot(1920, 1080);
        // Two frames balance the five children; otherwise the strip would still be reordering them
        // during the tap.
        Frame();
        Frame();
        Tap(centre + Vector2{c.offset, 0});
        std::string inner = c.inner;
        // The order is part of what is checked: the inner press comes before the item's, both
        // releases come before both clicks, and the item's click comes before the inner one.
        EXPECT_EQ(scroll->calls, (Calls{"inner pressed " + inner, "item pressed 1", "item released 1",
                                        "inner released " + inner, "item clicked 1", "inner clicked " + inner}));
    }
}

TEST_F(MenuScrollviewTest, ADragReleasesThePressAtItsSecondEventAndNeverClicks) {
    Frame();
    Frame();
    Down(centre);
    MoveTo(centre + Vector2{40, 0});
    const Calls pressed{"inner pressed Inner", "item pressed 1"};
    EXPECT_EQ(scroll->calls, pressed) << "the first drag event only starts the drag";
    MoveTo(centre + Vector2{80, 0});
    Calls released = pressed;
    released.insert(released.end(), {"inner released 1", "item released 1"});
    EXPECT_EQ(scroll->calls, released);
    // The press was already released during the drag, so the lift must add neither a second
    // release nor a click.
    Up(centre + Vector2{80, 0});
    EXPECT_EQ(scroll->calls, released);
}

// Lifted right after the drag started: the press is released with the lift, and the next tap
// on the background clicks nothing.
TEST_F(MenuScrollviewTest, ADragLiftedAfterItsFirstEventStillReleasesThePress) {
    Frame();
    Frame();
    Down(centre);
    MoveTo(centre + Vector2{40, 0});
    Up(centre + Vector2{40, 0});
    const Calls expected{"inner pressed Inner", "item pressed 1", "inner released Inner", "item released 1"};
    EXPECT_EQ(scroll->calls, expected);
    // Lets the movement after the lift run out, so that the tap meets a strip at rest.
    Engine::RunFrames(70);
    // 480 pixels below the centre, while the items reach only 100: the tap hits none of them. A
    // press left over from the drag would show here as a click.
    Tap({960, 60});
    EXPECT_EQ(scroll->calls, expected);
}

TEST_F(MenuScrollviewTest, ADragStartsOnlyOnAnEventCloseToThePress) {
    Frame();
    Frame();
    const float start = StripX();
    Down(centre);
    MoveTo(centre + Vector2{400, 0});  // 0.2 of 1920 is 384
    MoveTo(centre + Vector2{450, 0});
    EXPECT_EQ(StripX(), start);
    // 100 pixels from the press is within the limit of 384, so the drag can start now although
    // earlier events were too far away.
    MoveTo(centre + Vector2{100, 0});
    EXPECT_EQ(StripX(), start) << "this event starts the drag";
    MoveTo(centre + Vector2{150, 0});
    // The strip follows from the event that started the drag, not from the press: 150 - 100 = 50
    // pixels, which are 50 canvas units at this screen height.
    EXPECT_EQ(StripX(), start + 50);
}

// The strip is dragged 250 to the left in 50-pixel moves 10 ms apart; "2" is then nearest
// the centre and "4" the farthest child on the right.
TEST_F(MenuScrollviewTest, ReleaseSnapsToTheNearestChildOrFlingsWithTheReleaseSpeed) {
    struct Case {
        int restMs;  // between the last move and the lift
        const char* centred;
    };
    // A rest of 600 ms before the lift leaves no speed worth a fling, so the nearest child wins; a
    // lift 10 ms after the last move still carries the speed of the drag and goes on to the far
    // child.
    for (Case c : {Case{600, "2"}, Case{10, "4"}}) {
        SCOPED_TRACE(c.restMs);
        Boot(1920, 1080);
        Frame();
        Frame();
        Down(centre);
        // Six moves, but the first only starts the drag, so the strip goes 5 * 50 = 250 to the
        // left.
        for (int i = 1; i <= 6; ++i) MoveTo(centre - Vector2{50.0f * i, 0}, 10);
        // "2" stood 300 right of the centre and is now at 50 pixels, half a world unit. Asserted
        // first, because the expected choice below rests on it.
        ASSERT_NEAR(WorldX("2"), 0.5f, 1e-4);
        Audio::ClearPlayLog();
        Up(centre - Vector2{300, 0}, c.restMs);
        // The target is chosen in the frame of the lift; the strip itself needs the frames below
        // to arrive.
        EXPECT_EQ(scroll->Centred().Name(), c.centred);
        // At 1/60 s a frame this is a little over one second, enough for the strip to come to
        // rest.
        Engine::RunFrames(62);
        EXPECT_NEAR(WorldX(c.centred), 0, 1e-3);
        EXPECT_EQ(Clips(), std::vector<std::string>{"mm_scroll_short"});
        EXPECT_TRUE(scroll->calls.size() == 4u) << "press and release only";
    }
}

TEST_F(MenuScrollviewTest, TapOnAnotherItemScrollsItToTheCentreWithoutCallbacks) {
    Frame();
    Frame();
    // 300 pixels to the right is the middle of "2". Only the item in the centre reports presses
    // and clicks, so this tap scrolls and the list of calls stays empty.
    Tap(centre + Vector2{300, 0});
    // The current object changes with the tap and does not wait for the movement to end.
    EXPECT_EQ(scroll->GetCurrentObjectInCenter(), Item("2"));
    Engine::RunFrames(62);
    EXPECT_NEAR(WorldX("2"), 0, 1e-3);
    EXPECT_TRUE(scroll->calls.empty());
    EXPECT_EQ(Clips(), std::vector<std::string>{"mm_scroll_short"});
}

// On a screen twice the reference height a canvas unit is two pixels: the strip still keeps
// up with the finger.
TEST_F(MenuScrollviewTest, TheStripFollowsTheFingerOnAnyScreenHeight) {
    Boot(3840, 2160);
    Frame();
    Frame();
    const Vector2 middle{1920, 1080};
    // Measured in screen pixels through the camera, because the strip's own position is in canvas
    // units and would show only half the finger's way here.
    auto screenX = [&] { return Camera::Main()->WorldToScreenPoint(Item("1").transform().Position()).x; };
    Down(middle);
    MoveTo(middle + Vector2{40, 0});
    MoveTo(middle + Vector2{240, 0});
    // The move to +40 starts the drag, so the strip owes the finger 240 - 40 = 200 pixels, or 100
    // canvas units.
    EXPECT_NEAR(screenX(), 1920 + 200, 0.5f);
}

TEST_F(MenuScrollviewTest, NothingHappensWhileTouchIsDisabled) {
    Frame();
    Frame();
    scroll->SetTouchEnabled(false);
    const float start = StripX();
    // Repeats gestures that work in other tests, a drag past its starting event and a tap on the
    // neighbour, so that a missing check in either path would move the strip or leave a call.
    Down(centre);
    MoveTo(centre + Vector2{40, 0});
    MoveTo(centre + Vector2{140, 0});
    Up(centre + Vector2{140, 0});
    Tap(centre + Vector2{300, 0});
    EXPECT_EQ(StripX(), start);
    EXPECT_TRUE(scroll->calls.empty());
}

TEST_F(MenuScrollviewTest, NeighboursOfTheCentredItemWrapButRelativeOnesDoNot) {
    Boot(1920, 1080, MenuScrollview::Orientation::Vertical);
    // "1" is in the centre, so the previous object wraps round to the last item; no frame is run,
    // so the children are still in list order.
    EXPECT_EQ(scroll->GetNextObjectToCenter(), Item("2"));
    EXPECT_EQ(scroll->GetPreviousObjectToCenter(), Item("5"));
    // An offset across the scrolling axis, there to show that moving to an item changes only the
    // axis of the strip.
    scroll->ScrollRect()->SetAnchoredPosition({25, 0});
    scroll->MoveToMenuItem(Item("5").transform(), false);
    // "5" lies at y = -4 * 300 = -1200, so the strip goes up by 1200 to bring it to the centre.
    EXPECT_EQ(scroll->ScrollRect()->AnchoredPosition(), Vector2(25, 1200)) << "x kept";
    EXPECT_EQ(scroll->GetCurrentObjectInCenter(), Item("5"));
    EXPECT_EQ(scroll->GetNextObjectToCenter(), Item("1"));
    // From "5" one step on is past the end and gives no object instead of wrapping. Four steps
    // back reach "1", and a fifth is out of range again.
    EXPECT_FALSE(scroll->GetObjectRelativeToCenter(1));
    EXPECT_EQ(scroll->GetObjectRelativeToCenter(-4), Item("1"));
    EXPECT_FALSE(scroll->GetObjectRelativeToCenter(-5));

    Boot(1920, 1080);
    scroll->ScrollRect()->SetAnchoredPosition({0, 37});
    scroll->ScrollToItem(Item("3"), false);
    EXPECT_EQ(scroll->ScrollRect()->AnchoredPosition(), Vector2(-600, 37)) << "y kept";
}

// The animated move lasts the item's anchored x over the item distance times the speed; items
// that the looping strip put in front have a negative x, and get there at once.
TEST_F(MenuScrollviewTest, AnimatedMoveToAnItemTakesItsTimeAndANegativeTimeIsNone) {
    struct Case {
        const char* item;
        float target;
        int framesToArrive;
    };
    // "3" lies at x = 600, two item distances away, and takes 36 frames or 0.6 s, so 0.3 s for
    // each distance. "5" was moved to x = -300, which makes the time negative, and the strip must
    // be at 300 without a single frame.
    for (Case c : {Case{"3", -600, 36}, Case{"5", 300, 0}}) {
        SCOPED_TRACE(c.item);
        Boot(1920, 1080);
        Frame();
        Frame();
        scroll->MoveToMenuItem(Item(c.item).transform());
        EXPECT_EQ(scroll->GetCurrentObjectInCenter(), Item(c.item));
        if (c.framesToArrive > 0) {
            // Stops two frames short to prove that the move takes its time, then runs three, one
            // more than needed, so that rounding in the summed frame times does not matter.
            Engine::RunFrames(c.framesToArrive - 2);
            EXPECT_GT(std::fabs(StripX() - c.target), 1.0f) << "still on its way";
            Engine::RunFrames(3);
        }
        EXPECT_NEAR(StripX(), c.target, 1e-3);
        // The negative time must be taken quietly, without a warning from the animation.
        EXPECT_EQ(OtherWarnings(), 0);
    }
}

TEST_F(MenuScrollviewTest, TestScrollShowsSevenCopiesAndLogsClicks) {
    // Drops the scene that SetUp made; from here on the fixture's scroll refers to an object of
    // that old scene.
    Engine::Reset();
    Screen::SetSize(1920, 1080);
    AddCameraEventsAndAudio();
    Templates::Add("MenuItem", R"({"root": {"name": "MenuItem", "components": [
      {"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [200, 200]}}, {"type": "Engine.UI.Image"}]}})");
    // Names the "MenuItem" template added above as its item, so both have to be registered before
    // Instantiate. The scrollEase of 1 is what the test later reads back as OutSine.
    Templates::Add("TestScrollScreen", R"({"root": {"name": "Menu", "components": [
      {"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.CanvasScaler"},
      {"type": "Engine.UI.GraphicRaycaster"},
      {"type": "EngineUtils.CustomScrollView.TestScroll", "fields": {"itemTemplate": "MenuItem", "scrollEase": 1}}]}})");
    auto test = Templates::Instantiate<toolkit::TestScroll>("TestScrollScreen");
    ASSERT_TRUE(test);
    // Enough frames for the start-up and for balancing: with seven items, three must move to the
    // left before "1" has as many on each side.
    Engine::RunFrames(5);
    EXPECT_EQ(test->ScrollItems().size(), 7u);
    EXPECT_EQ(test->GetEase(), Ease::OutSine);
    // Opened only after the set-up, so the count covers nothing but the tap.
    LogCapture clicks;
    // Touches are sent directly because the fixture's helpers also advance the clock of its own
    // scroll view, which is gone here.
    Input::TouchDown(0, {960, 540});
    Engine::Frame();
    Input::TouchUp(0, {960, 540});
    Engine::Frame();
    EXPECT_EQ(clicks.Count(LogLevel::Message), 2);
    EXPECT_TRUE(clicks.Contains("menu item: 1"));
}

}  // namespace
