#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/device/Analytics.h"
#include "frame/mainmenu/ForParents.h"
#include "services/parentalgate/ParentalGateMath.h"

using namespace engine;

namespace {

class ForParentsTest : public MenuTest {
protected:
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : Analytics::Events()) names.push_back(e.name);
        return names;
    }
};

// The parents' button reports itself and opens the math gate; passing it reports success and,
// with no parents' area in the build yet, keeps the child on the menu instead of a blank fade.
TEST_F(ForParentsTest, GateOpensAndASuccessWithoutTheParentsAreaStaysOnTheMenu) {
    OpenMenu();
    SceneManager::SetBuildList({"Intro", "MainMenu", "LoadingScene"});
    ASSERT_TRUE(AnalyticsReady());
    auto gate = services::ParentalGateMath::instance;
    ASSERT_TRUE(gate);
    // The button's middle: 40 canvas units in from the top left, 240 x 120, a unit a pixel.
    H().Tap({160, 980});
    EXPECT_TRUE(gate->isPopupShown);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"button_clicked", "purchase_parental_gate"}));
    AnalyticsEvent gateEvent = Analytics::Events().back();
    std::vector<AnalyticsParameter> expected{{"scene", std::string("main_menu")}, {"room", std::string("none")},
                                             {"button", std::string("btn_for_parents")},
                                             {"item_type", std::string("none")}, {"item", std::string("none")}};
    EXPECT_EQ(gateEvent.parameters, expected);

    H().StepSeconds(1.0f);
    gate->Answer(gate->LeftNumber() + gate->RightNumber());
    H().StepSeconds(2.0f);
    EXPECT_FALSE(gate->isPopupShown);
    EXPECT_EQ(Analytics::Events().back().name, "purchase_parental_gate_success");
    EXPECT_EQ(Analytics::Events().back().parameters, expected);
    EXPECT_TRUE(H().Logged("the scene ForParents is not in the build"));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "MainMenu");
}

}  // namespace
