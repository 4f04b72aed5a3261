#include <string>

#include "MenuFixture.h"
#include "engine/core/Log.h"
#include "frame/mainmenu/Scroll.h"
#include "frame/popups/QuitGamePopup.h"

using namespace engine;
using frame::Scroll;

namespace {

// A camera, a panorama that starts where it stands, and two parallax layers.
constexpr const char* kPanoramaScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Engine.Camera"}]},
    {"id": 1, "name": "Far", "position": [0, -5.4, 0]},
    {"id": 2, "name": "Near", "position": [0, -5.4, 0]},
    {"name": "Panorama", "components": [{"type": "WendaKolp.Structure.MainMenu.Scroll", "id": 3, "fields": {
        "_parallaxElements": [1, 2], "_parallaxEffectForce": 0.25, "_startPositionX": 0, "_speedAnim": 0.05}}]}
]})";

class ScrollTest : public MenuTest {
protected:
    void Open() {
        ASSERT_TRUE(H().LoadSceneFromString(kPanoramaScene));
        H().Step(10);
        scroll = H().Find("Panorama").GetComponent<Scroll>();
        ASSERT_TRUE(scroll);
    }
    float X() { return H().Find("Panorama").transform().Position().x; }

    Ref<Scroll> scroll;
};

// Where the intro slide ends, through the screen size: the aspect bounds fall where they read.
TEST_F(ScrollTest, IntroSlideEndsAtTheTargetOfTheAspectRatio) {
    struct Case {
        int width, height;
        float target;
        const char* logged;
    };
    const Case cases[] = {
        {2000, 1000, 0.8f, "2"},       {1790, 1000, 2.0f, "1.79"}, {1300, 1000, 4.9f, "1.3"},
        {1440, 1080, 2.8f, "1.3333334"}, {2340, 1080, 0.0f, "2.1666667"}, {1080, 1440, 2.8f, "1.3333334"},
        {1000, 1000, 0.0f, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        LogCapture log;
        Open();
        H().StepSeconds(0.5f);
        EXPECT_NEAR(X(), c.target, 1e-4f);
        EXPECT_TRUE(log.Contains(std::string("ScreenUtils.GetAspectRatio(): ") + c.logged));
    }
}

TEST_F(ScrollTest, RangeFollowsTheScreenWidthAtTheReferenceHeight) {
    EXPECT_FLOAT_EQ(Scroll::MaxXFor(2340, 1080, 0), 3.165f);
    EXPECT_FLOAT_EQ(Scroll::MaxXFor(1440, 1080, 0), 7.665f);
    // 2341 x 1080 / 1079 = 2343.17: the reference width is truncated to 2343.
    EXPECT_FLOAT_EQ(Scroll::MaxXFor(2341, 1079, 0.5f), 0.5f + 3.15f);
}

// The panorama follows the finger within its range and carries the parallax layers.
TEST_F(ScrollTest, DragFollowsTheFingerClampedAndMovesTheLayers) {
    Open();
    float unit = Camera::Main()->PixelsPerUnit();
    Drag({1000, 500}, {1000 + 2 * unit, 500}, 4, 3);
    H().Step(150);
    EXPECT_NEAR(X(), 2.0f, 1e-3f) << "held still before the release: no glide";
    EXPECT_NEAR(H().Find("Far").transform().Position().x, 2.0f * 0.25f, 1e-3f);
    EXPECT_NEAR(H().Find("Near").transform().Position().x, 2.0f * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(H().Find("Near").transform().Position().y, -5.4f);

    Drag({1000, 500}, {1000 - 20 * unit, 500}, 4, 3);
    H().Step(150);
    EXPECT_NEAR(X(), -scroll->MaxX(), 1e-3f);
}

// A release while the finger still moves glides on in the same direction, within the range.
TEST_F(ScrollTest, ReleaseWhileMovingGlidesOnAndStopsAtTheEdge) {
    Open();
    float unit = Camera::Main()->PixelsPerUnit();
    Drag({1000, 500}, {1000 + 0.5f * unit, 500}, 10);
    float released = X();
    H().StepSeconds(2.1f);
    // 0.05 units a frame: the glide adds 0.05 x 1/60 x 500.
    EXPECT_NEAR(X(), released + 0.05f / 60 * 500, 2e-3f);

    Drag({1000, 500}, {1000 + 2 * unit, 500}, 5);
    H().StepSeconds(2.1f);
    EXPECT_NEAR(X(), scroll->MaxX(), 1e-3f);
}

// Nothing moves while the panorama is held still by a popup or the quit question shows.
TEST_F(ScrollTest, BlockedPanoramaIgnoresTheFinger) {
    Open();
    float unit = Camera::Main()->PixelsPerUnit();
    scroll->IsInteractable = false;
    Drag({1000, 500}, {1000 + 2 * unit, 500}, 4, 3);
    EXPECT_NEAR(X(), 0, 1e-4f);

    scroll->IsInteractable = true;
    auto quit = Object::Create("Quit").AddComponent<frame::QuitGamePopup>();
    quit->IsPopupShowed = true;
    Drag({1000, 500}, {1000 + 2 * unit, 500}, 4, 3);
    EXPECT_NEAR(X(), 0, 1e-4f);
    quit->IsPopupShowed = false;
    Drag({1000, 500}, {1000 + 2 * unit, 500}, 4, 3);
    EXPECT_NEAR(X(), 2, 1e-3f);
}

}  // namespace
