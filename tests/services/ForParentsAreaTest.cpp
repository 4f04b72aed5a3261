#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/scene/Assets.h"
#include <nlohmann/json.hpp>
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "frame/scenes/SceneTransition.h"
#include "frame/startup/InitialSettings.h"
#include "services/parentalgate/ParentalGateMath.h"
#include "services/parents/ForParentsController.h"
#include "services/parents/MenuAdjuster.h"
#include "tests/frame/mainmenu/MenuFixture.h"
#include "toolkit/animated/Preloader.h"

using namespace engine;
using services::ForParentsController;
using services::MenuItemAdjuster;

namespace {

class ForParentsAreaTest : public MenuTest {
protected:
    // Through the parents' button and the math gate, until the area stands.
    void EnterThroughTheGate() {
        OpenMenu();
        ASSERT_TRUE(AnalyticsReady());
        auto gate = services::ParentalGateMath::instance;
        ASSERT_TRUE(gate);
        H().Tap({160, 980});
        ASSERT_TRUE(gate->isPopupShown);
        H().StepSeconds(1.0f);
        gate->Answer(gate->LeftNumber() + gate->RightNumber());
        for (int i = 0; i < 600 && SceneManager::ActiveScene().Name() != "ForParents"; ++i) H().Step();
        ASSERT_EQ(SceneManager::ActiveScene().Name(), "ForParents");
        H().StepSeconds(1.0f);
    }
    static Ref<ForParentsController> Controller() { return Object::Find("Canvas").GetComponent<ForParentsController>(); }
    static std::vector<std::string> EntryNames() {
        std::vector<std::string> names;
        for (auto child : Controller()->_menuItemsContainer.Children()) names.push_back(child.object().Name());
        return names;
    }
    static Ref<MenuItemAdjuster> Entry(const std::string& name) {
        return Controller()->_menuItemsContainer.Find(name).object().GetComponent<MenuItemAdjuster>();
    }
    static float FadeAlpha() {
        auto image = frame::SceneTransition::_instance()->imageForTransition();
        return image ? image->GetColor().a : -1;
    }
};

// The parents' button leads through the gate into the area: the spinner turns while content may
// arrive, every page but the hidden one has its entry in menu order, and the first page is shown.
TEST_F(ForParentsAreaTest, OpensThroughTheGateWithItsPagesAndTheFirstOneShown) {
    EnterThroughTheGate();
    auto controller = Controller();
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->_preloader->object().ActiveSelf());
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Home", "Our apps", "Questions", "Settings"}));
    EXPECT_EQ(controller->_pagesContainer.ChildCount(), 4);
    EXPECT_FALSE(Object::Find("DownloadsPage(Clone)"));
    EXPECT_EQ(controller->_activeItem, Entry("Home"));
    EXPECT_TRUE(Entry("Home")->Page.ActiveSelf());
    EXPECT_TRUE(Entry("Home")->_pointer->object().ActiveSelf());
    EXPECT_FALSE(Entry("Settings")->Page.ActiveSelf());
    EXPECT_FALSE(Entry("Settings")->_pointer->object().ActiveSelf());
    EXPECT_EQ(H().WarningCount(), 0);
    H().StepSeconds(10.0f);
    EXPECT_FALSE(controller->_preloader->object().ActiveSelf());
}

// A tap on an entry swaps the page shown; a tap on the entry of the page shown changes nothing.
TEST_F(ForParentsAreaTest, EntriesSwitchThePageShown) {
    EnterThroughTheGate();
    auto home = Entry("Home");
    auto settings = Entry("Settings");
    settings->_button->Press();
    H().Step();
    EXPECT_EQ(Controller()->_activeItem, settings);
    EXPECT_TRUE(settings->Page.ActiveSelf());
    EXPECT_TRUE(settings->_button->IsPressedState());
    EXPECT_FALSE(home->Page.ActiveSelf());
    EXPECT_FALSE(home->_pointer->object().ActiveSelf());
    EXPECT_FALSE(home->_button->IsPressedState());
    settings->_button->Press();
    H().Step();
    EXPECT_TRUE(settings->Page.ActiveSelf());
    EXPECT_TRUE(settings->_button->IsPressedState());
    EXPECT_TRUE(settings->_pointer->object().ActiveSelf());
}

// The back key (with the click) and the back entry both return to the scene that opened the area
// behind the transition's fade of 1 s: the scene changes only under the covered screen, and the
// fade is gone again soon after.
TEST_F(ForParentsAreaTest, BackKeyAndBackEntryReturnToTheOpenerBehindTheFade) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "back key" : "back entry");
        EnterThroughTheGate();
        Audio::ClearPlayLog();
        if (key) {
            H().PressBack();
        } else {
            auto back = Object::Find("Back").GetComponent<MenuItemAdjuster>();
            ASSERT_TRUE(back);
            back->_button->Press();
        }
        H().Step();
        bool clicked = false;
        for (const auto& p : Audio::PlayLog()) clicked = clicked || p.clip.find("click") != std::string::npos;
        EXPECT_EQ(clicked, key);
        H().PressBack();  // a second press while leaving starts nothing more
        float alphaAtChange = -1;
        int frames = 0;
        while (frames < 600 && (SceneManager::ActiveScene().Name() != "MainMenu" || FadeAlpha() > 0)) {
            H().Step();
            ++frames;
            if (alphaAtChange < 0 && SceneManager::ActiveScene().Name() == "MainMenu") alphaAtChange = FadeAlpha();
        }
        EXPECT_EQ(SceneManager::ActiveScene().Name(), "MainMenu");
        EXPECT_GT(alphaAtChange, 0.95f);
        EXPECT_LT(frames, 60);
        H().StepSeconds(2.0f);
        EXPECT_EQ(SceneManager::ActiveScene().Name(), "MainMenu");
        EXPECT_EQ(frame::SceneTransition::_instance()->previouSceneName, "ForParents");
    }
}

// With a rule of its own the area applies its rotations while it runs and gives the device's
// back before it leaves.
TEST_F(ForParentsAreaTest, OwnRotationRuleIsGivenBackOnLeaving) {
    auto settings = Assets::Load<services::ForParentsSettings>("ForParentsSettings");
    ASSERT_TRUE(settings);
    settings->_hasOwnOrientation = true;
    settings->_forParentsSceneOrientation.OrientationTop = false;
    settings->_forParentsSceneOrientation.OrientationBottom = false;
    auto& rotation = frame::InitialSettings::Rotation();
    rotation = {};
    EnterThroughTheGate();
    EXPECT_FALSE(rotation.portrait);
    EXPECT_FALSE(rotation.portraitUpsideDown);
    H().PressBack();
    H().Step();
    EXPECT_TRUE(rotation.portrait);
    EXPECT_TRUE(rotation.portraitUpsideDown);
    settings->_hasOwnOrientation = false;
    settings->_forParentsSceneOrientation = {};
}

// Without a scene to go back to the area stays and says so.
TEST_F(ForParentsAreaTest, NoPreviousSceneKeepsTheArea) {
    Engine::RunStartupHooks();
    ASSERT_TRUE(H().LoadScene("ForParents"));
    H().Step();
    frame::SceneTransition::_instance()->previouSceneName.clear();
    ASSERT_TRUE(Controller());
    Controller()->OnBackButtonClick();
    H().StepSeconds(2.0f);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "ForParents");
    EXPECT_TRUE(H().Logged("there is no previous scene"));
}

struct ScreenCase {
    int width, height;
    bool sideways;
    float menuWidth;  // the column's minimum width sideways, the slid-in panel's width upright
    bool names;
};

// Sideways the menu is a column beside the page, scaled for a phone and never under 160 wide;
// upright it hides behind the top bar as a panel of a share of the screen's width.
TEST_F(ForParentsAreaTest, MenuFollowsTheDeviceAndHowItIsHeld) {
    for (const ScreenCase& c : {ScreenCase{2400, 1080, true, 381.6f, true}, ScreenCase{2340, 1080, true, 1440.0f / 2340 * 636, true},
                                ScreenCase{6000, 1080, true, 160, true}, ScreenCase{1440, 1080, true, 216, false},
                                ScreenCase{1080, 2160, false, 1080.0f * 1440 / 2160 * 0.6f, true},
                                ScreenCase{1080, 2808, false, 1080.0f * 1440 / 2808 * 0.7f, true},
                                ScreenCase{1080, 1440, false, 1080.0f * 0.35f, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetProfile(c.width, c.height);
        Engine::RunStartupHooks();
        ASSERT_TRUE(H().LoadScene("ForParents"));
        H().Step(3);
        Object menu = Controller()->_menu->object();
        Object top = menu.GetComponent<services::MenuAdjuster>()->_menuTop;
        ASSERT_TRUE(top);
        EXPECT_EQ(menu.ActiveSelf(), c.sideways);
        EXPECT_EQ(top.ActiveSelf(), !c.sideways);
        auto element = menu.GetComponent<LayoutElement>();
        EXPECT_EQ(element->IgnoreLayout(), !c.sideways);
        if (c.sideways) EXPECT_NEAR(element->MinWidth(), c.menuWidth, 0.05f);
        else EXPECT_NEAR(RectTransform::Of(menu)->SizeDelta().x, c.menuWidth, 0.05f);
        auto viewport = Controller()->_viewport;
        EXPECT_NEAR(viewport->OffsetMax().y, c.sideways ? 0.0f : -RectTransform::Of(top)->Height(), 0.01f);
        EXPECT_EQ(Entry("Home")->_itemName->object().ActiveSelf(), c.names);
        auto scaler = Object::Find("Canvas").GetComponent<CanvasScaler>();
        const bool sidewaysPhone = c.sideways && c.names;  // names show sideways on phones only
        EXPECT_EQ(scaler->MatchWidthOrHeight(), sidewaysPhone ? 0.0f : 1.0f);
        EXPECT_EQ(scaler->ReferenceResolution(), c.sideways ? Vector2(1440, 1080) : Vector2(1080, 1440));
    }
}

// Upright, the top bar's menu button slides the panel in over the page with the shade behind
// it; choosing a page slides it out again. Turning the screen rearranges menu and page both ways.
TEST_F(ForParentsAreaTest, UprightMenuSlidesInAndOutAndTurnsWithTheScreen) {
    Screen::SetProfile(1080, 2160);
    Engine::RunStartupHooks();
    ASSERT_TRUE(H().LoadScene("ForParents"));
    H().Step(3);
    Object menu = Controller()->_menu->object();
    Object shade = menu.GetComponent<services::MenuAdjuster>()->_fadeButton;
    ASSERT_FALSE(menu.ActiveSelf());
    Object::Find("MenuButton").GetComponent<Button>()->Press();
    H().StepSeconds(0.5f);
    EXPECT_TRUE(menu.ActiveSelf());
    EXPECT_TRUE(shade.ActiveSelf());
    EXPECT_EQ(shade.transform().SiblingIndex() + 1, menu.transform().SiblingIndex());
    EXPECT_NEAR(RectTransform::Of(menu)->AnchoredPosition().x, 0, 0.5f);
    Entry("Settings")->_button->Press();
    H().StepSeconds(0.5f);
    EXPECT_FALSE(menu.ActiveSelf());
    EXPECT_FALSE(shade.ActiveSelf());
    EXPECT_TRUE(Entry("Settings")->Page.ActiveSelf());

    // Turned sideways, the menu comes back as the column beside the page.
    Screen::SetSize(2160, 1080);
    H().StepSeconds(1.0f);
    EXPECT_TRUE(menu.ActiveSelf());
    EXPECT_FALSE(menu.GetComponent<services::MenuAdjuster>()->_menuTop.ActiveSelf());
    EXPECT_FALSE(menu.GetComponent<LayoutElement>()->IgnoreLayout());
    EXPECT_EQ(menu.transform().SiblingIndex(), 0);
    EXPECT_NEAR(Controller()->_viewport->OffsetMax().y, 0, 0.01f);
    EXPECT_TRUE(Entry("Settings")->Page.ActiveSelf());

    Screen::SetSize(1080, 2160);
    H().StepSeconds(1.0f);
    EXPECT_FALSE(menu.ActiveSelf());
    EXPECT_TRUE(menu.GetComponent<services::MenuAdjuster>()->_menuTop.ActiveSelf());
    EXPECT_LT(Controller()->_viewport->OffsetMax().y, -100);
}

// Placeholders left in the page and menu containers of the scene give way to the pages made.
TEST_F(ForParentsAreaTest, PlaceholdersInTheContainersAreReplaced) {
    std::ifstream file(Assets::Root() + "/scenes/ForParents.json");
    ASSERT_TRUE(file);
    auto scene = nlohmann::json::parse(file);
    std::function<void(nlohmann::json&)> addPlaceholders = [&](nlohmann::json& objects) {
        for (auto& o : objects) {
            if (o.value("name", "") == "Pages" || o.value("name", "") == "Items") {
                o["children"].push_back({{"name", "Placeholder"}, {"components", {{{"type", "Engine.UI.RectTransform"}}}}});
            }
            if (o.contains("children")) addPlaceholders(o["children"]);
        }
    };
    addPlaceholders(scene["objects"]);
    Engine::RunStartupHooks();
    ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "ForParentsWithPlaceholders"));
    H().Step(2);
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Home", "Our apps", "Questions", "Settings"}));
    EXPECT_EQ(Controller()->_pagesContainer.ChildCount(), 4);
    EXPECT_FALSE(Object::Find("Placeholder"));
    EXPECT_EQ(Controller()->_activeItem, Entry("Home"));
}

}  // namespace
