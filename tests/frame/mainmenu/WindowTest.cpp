#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/device/Analytics.h"
#include "frame/mainmenu/MainMenuController.h"
#include "frame/mainmenu/Window.h"

using namespace engine;
using frame::MainMenuController;

namespace {

class WindowTest : public MenuTest {
protected:
    // The "button" of every "button_clicked" sent so far.
    static std::vector<std::string> ButtonsClicked() {
        std::vector<std::string> buttons;
        for (const auto& e : Analytics::Events()) {
            if (e.name != "button_clicked") continue;
            for (const auto& p : e.parameters)
                if (p.name == "button") buttons.push_back(std::get<std::string>(p.value));
        }
        return buttons;
    }
    int LoadRequests() {
        int n = 0;
        for (const auto& line : H().Logs().Lines())
            if (line.text.starts_with("Start loading scene. SceneName: ")) ++n;
        return n;
    }
    Ref<frame::MainMenu::Window> WindowOf(const std::string& room) {
        return H().Find("Window " + room).GetComponent<frame::MainMenu::Window>();
    }
};

// The whole way into a room: a tap on the kitchen window reports "btn_kitchen", shuts the menu's
// touch gate and opens the kitchen through the loading scene.
TEST_F(WindowTest, KitchenTapOpensTheKitchenThroughTheLoadingScene) {
    OpenMenu();
    ASSERT_TRUE(AnalyticsReady());
    ASSERT_TRUE(MainMenuController::TouchIsEnable);
    H().Tap(ScreenOf("Window Kitchen"));
    EXPECT_FALSE(MainMenuController::TouchIsEnable);
    EXPECT_EQ(ButtonsClicked(), (std::vector<std::string>{"btn_kitchen"}));
    EXPECT_TRUE(H().Logged("Start loading scene. SceneName: Kitchen"));

    // A second window after the first was accepted does nothing, whatever reaches it.
    WindowOf("Playroom")->OnPointerClick(PointerEvent{});
    WindowOf("Kitchen")->OnPointerClick(PointerEvent{});
    EXPECT_EQ(LoadRequests(), 1);
    EXPECT_FALSE(H().Logged("Already loading"));

    std::vector<std::string> seen{"MainMenu"};
    ASSERT_TRUE(StepUntilScene("Kitchen", &seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"MainMenu", "LoadingScene", "Kitchen"}));
    EXPECT_EQ(H().WarningCount(), 0);
}

// A press that turns into a drag is no tap: the room does not open and the menu stays usable.
TEST_F(WindowTest, ReleaseAfterADragOpensNothing) {
    OpenMenu();
    Vector2 kitchen = ScreenOf("Window Kitchen");
    float before = H().Find("Panorama").transform().Position().x;
    Drag(kitchen, {kitchen.x + 240, kitchen.y}, 8);
    H().Step(10);
    EXPECT_GT(H().Find("Panorama").transform().Position().x, before + 2) << "the press did drag the house";
    EXPECT_EQ(LoadRequests(), 0);
    EXPECT_TRUE(MainMenuController::TouchIsEnable);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "MainMenu");
}

// Rooms that are not built yet log and keep the child on a menu that still answers: no event,
// no load, the gate stays open and the kitchen still opens afterwards.
TEST_F(WindowTest, WindowOfARoomNotInTheBuildStaysOnTheMenu) {
    OpenMenu();
    ASSERT_TRUE(AnalyticsReady());
    SceneManager::SetBuildList({"Intro", "MainMenu", "LoadingScene", "Kitchen"});
    for (const char* room : {"Bedroom", "Playroom", "Classroom", "Lobby"}) {
        SCOPED_TRACE(room);
        H().Step(40);  // past the glide of the previous tap
        H().Tap(ScreenOf(std::string("Window ") + room));
        EXPECT_TRUE(H().Logged(std::string("the scene ") + room + " is not in the build"));
        EXPECT_TRUE(MainMenuController::TouchIsEnable);
        EXPECT_EQ(LoadRequests(), 0);
    }
    H().Step(5);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "MainMenu");
    EXPECT_TRUE(ButtonsClicked().empty());

    H().Tap(ScreenOf("Window Kitchen"));
    EXPECT_EQ(LoadRequests(), 1);
    EXPECT_TRUE(StepUntilScene("Kitchen"));
}

}  // namespace
