/*
 * Sends a press, a move and a release through the camera's raycaster to a collider and checks that
 * the handler fires only if the release lies less than 100 pixels from the press. A frame is
 * stepped after each touch call, and the scene is loaded anew for each case.
 */
#include "MenuFixture.h"
#include "frame/mainmenu/ClickCollider.h"

using namespace engine;

namespace {

// A wide collider with a tap detector, seen through a camera that delivers pointer events.
constexpr const char* kScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Engine.Camera"}, {"type": "Engine.UI.PhysicsRaycaster"}]},
    {"name": "EventSystem", "components": [{"type": "Engine.UI.EventSystem"}]},
    {"name": "Board", "components": [{"type": "Engine.BoxCollider", "fields": {"size": [20, 8]}},
                                     {"type": "WendaKolp.Structure.MainMenu.ClickCollider"}]}
]})";

class ClickColliderTest : public MenuTest {};

TEST_F(ClickColliderTest, ReleaseWithinAHundredPixelsOfThePressIsATap) {
    struct Case {
        float dx, dy;
        bool tap;
        const char* logged;
    };
    // The distance is measured in a straight line: (60, 80) gives the root of 3600 + 6400, exactly
    // 100, and is no tap although both axes stay below the limit.
    const Case cases[] = {{0, 0, true, "!!!! 0"},      {99, 0, true, "!!!! 99"}, {100, 0, false, "!!!! 100"},
                          {0, -99.5f, true, "!!!! 99.5"}, {60, 80, false, "!!!! 100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        ASSERT_TRUE(H().LoadSceneFromString(kScene));
        H().Step();
        auto detector = H().Find("Board").GetComponent<frame::MainMenu::ClickCollider>();
        int taps = 0;
        // The listener refers to this pass's counter, so no touch may reach this detector once the
        // pass is over.
        detector->_clickHandler.AddListener([&taps] { ++taps; });
        Vector2 press{1170, 540};
        H().TouchDown(0, press);
        H().Step();
        H().TouchMove(0, {press.x + c.dx, press.y + c.dy});
        H().Step();
        H().TouchUp(0, {press.x + c.dx, press.y + c.dy});
        H().Step();
        EXPECT_EQ(taps, c.tap ? 1 : 0);
        EXPECT_TRUE(H().Logs().Contains(c.logged));
    }
}

}  // namespace
