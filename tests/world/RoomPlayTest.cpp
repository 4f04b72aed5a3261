#include <string>
#include <vector>

#include "engine/device/Analytics.h"
#include "objects/Item.h"
#include "tests/frame/mainmenu/MenuFixture.h"
#include "world/DragHandler.h"
#include "world/Level.h"
#include "world/SceneLoader.h"

using namespace engine;

namespace {

class RoomPlayTest : public MenuTest {
protected:
    static int HomeEvents() {
        int n = 0;
        for (const auto& e : Analytics::Events())
            for (const auto& p : e.parameters)
                if (p.name == "button" && std::get<std::string>(p.value) == "btn_home") ++n;
        return n;
    }
    // Drags the room's first object 3 units to the right and up.
    void DragFirstObject() {
        auto level = world::Level::Instance();
        ASSERT_TRUE(level);
        ASSERT_FALSE(level->Items().empty());
        auto item = level->Items()[0];
        Vector3 start = item->transform().Position();
        Vector2 from = ScreenOf(item->object());
        Drag(from, {from.x + 300, from.y + 200}, 10, 30);
        EXPECT_GT(item->transform().Position().x, start.x + 2.5f);
        EXPECT_FALSE(world::DragHandler::IsHold());
    }
    Vector2 HomeButton() { return {110, 970}; }
};

// From the main menu every room opens through its window; in the room an object is dragged and
// the home button leads back to the main menu.
TEST_F(RoomPlayTest, EveryRoomOpensFromTheMenuAndHomeLeadsBack) {
    OpenMenu();
    ASSERT_TRUE(AnalyticsReady());
    int homes = 0;
    for (const char* room : {"Lobby", "Bedroom", "Classroom", "Kitchen", "Playroom"}) {
        SCOPED_TRACE(room);
        H().Step(40);
        H().Tap(ScreenOf(std::string("Window ") + room));
        std::vector<std::string> seen{"MainMenu"};
        ASSERT_TRUE(StepUntilScene(room, &seen));
        EXPECT_EQ(seen, (std::vector<std::string>{"MainMenu", "LoadingScene", room}));
        DragFirstObject();
        H().Tap(HomeButton());
        ASSERT_TRUE(StepUntilScene("MainMenu"));
        EXPECT_EQ(HomeEvents(), ++homes);
    }
    EXPECT_EQ(H().WarningCount(), 0);
}

TEST_F(RoomPlayTest, HomePressedTwiceLeavesOnceAndTheBackKeyLeavesToo) {
    OpenMenu();
    ASSERT_TRUE(AnalyticsReady());
    H().Tap(ScreenOf("Window Kitchen"));
    ASSERT_TRUE(StepUntilScene("Kitchen"));
    H().Tap(HomeButton());
    // The kitchen's characters wave goodbye first: the main menu load begins 2 s after the press.
    H().Step(3);
    EXPECT_FALSE(H().Logged("Start loading scene. SceneName: MainMenu"));
    H().Tap(HomeButton());
    H().PressBack();
    H().StepSeconds(2.2f);
    EXPECT_TRUE(H().Logged("Start loading scene. SceneName: MainMenu"));
    ASSERT_TRUE(StepUntilScene("MainMenu"));
    EXPECT_EQ(HomeEvents(), 1);
    EXPECT_FALSE(H().Logged("Already loading"));

    H().Step(40);
    H().Tap(ScreenOf("Window Kitchen"));
    ASSERT_TRUE(StepUntilScene("Kitchen"));
    H().Step(40);
    H().PressBack();
    ASSERT_TRUE(StepUntilScene("MainMenu"));
    EXPECT_EQ(HomeEvents(), 2);
}

}  // namespace
