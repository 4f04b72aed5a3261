#include <string>
#include <vector>

#include "tests/frame/mainmenu/MenuFixture.h"
#include "objects/Item.h"
#include "world/Level.h"

using namespace engine;

namespace {

class ThemedRoomsTest : public MenuTest {};

// In the themed mode every room opens with its seasonal props and items loaded from the
// catalogue, and the home button leads back as in the default mode.
TEST_F(ThemedRoomsTest, EveryRoomLoadsItsThemedPropsInTheThemedMode) {
    OpenMenu(true);
    ASSERT_TRUE(AnalyticsReady());
    struct Row {
        const char* room;
        std::vector<std::string> props;
    };
    for (const Row& row : {Row{"Lobby", {"bats"}}, Row{"Bedroom", {"bats", "ghost"}}, Row{"Classroom", {"bats", "ghost"}},
                           Row{"Kitchen", {"bats", "pinata_hook", "pumpkin"}}, Row{"Playroom", {"bats", "ghost", "pinata_hook", "pumpkin"}}}) {
        SCOPED_TRACE(row.room);
        H().Step(40);
        H().Tap(ScreenOf(std::string("Window ") + row.room));
        ASSERT_TRUE(StepUntilScene(row.room));
        for (const auto& prop : row.props) EXPECT_TRUE(H().Find(prop + "(Clone)")) << prop;
        // A themed item joins the room's items.
        bool pumpkin = false;
        for (auto& item : world::Level::Instance()->Items()) pumpkin = pumpkin || (item && item->object().Name() == "pumpkin(Clone)");
        EXPECT_EQ(pumpkin, row.props.back() == "pumpkin");
        H().Tap({110, 970});
        ASSERT_TRUE(StepUntilScene("MainMenu"));
    }
    EXPECT_EQ(H().WarningCount(), 0);
}

}  // namespace
