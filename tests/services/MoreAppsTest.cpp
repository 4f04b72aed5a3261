/*
 * Drives the advertising shelf from the button that opens it to the store links its tiles open,
 * with the gate, analytics, links, files and installed packages read or set through the engine's
 * test hooks. A press on the shelf button leads to the parental gate, and a right answer loads the
 * shelf scene. That scene and the parents' page build tiles from the static lists in ShelfData and
 * from picture files written here beforehand. Those lists are shared by the whole process, so the
 * tests that fill them empty them again at the end. Lists, pictures and installed packages have to
 * be in place before the frame in which a page builds itself.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/device/Analytics.h"
#include "engine/io/Files.h"
#include "engine/io/Image.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "services/moreapps/ShelfScene.h"
#include "engine/locale/Localization.h"
#include "engine/net/Links.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "services/analytics/TrackingController.h"
#include "services/moreapps/ShelfCanvasController.h"
#include "services/moreapps/ShelfForParents.h"
#include "services/moreapps/ShelfItem.h"
#include "services/moreapps/ShelfLocals.h"
#include "services/parentalgate/ParentalGateMath.h"
#include "ServicesFixture.h"

using namespace services;

namespace {

// Keeps the order of recording, so one comparison of vectors checks which events were sent, how
// many and in what sequence.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : engine::Analytics::Events()) names.push_back(e.name);
    return names;
}

// Gives each test a main menu with a gate and a running tracker. Tests that need tiles without a
// whole shelf build them through Tile.
class MoreAppsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Links::ClearOpened();
        LoadScene("MainMenu");
        gate = engine::Object::Create("ParentalGate").AddComponent<ParentalGateMath>();
        TrackingController::Instance();
        // The tracker gets ready over several frames. The analytics log is emptied only after
        // that, because the tests compare complete event lists and anything logged during start-up
        // would shift them.
        ASSERT_TRUE(FramesUntil([] { return TrackingController::IsInitialize; }));
        engine::Analytics::Reset();
    }
    // A tile with its button under a grid of the given number of tiles before it.
    engine::Ref<ShelfItem> Tile(engine::Object grid, ShelfItem::ItemType type, const std::string& id,
                                const std::string& url) {
        // Tiles become children of the grid in the order of the calls, so the order in which a
        // test creates them decides the position they report.
        engine::Object tile = engine::Object::Create("Tile " + id, grid.transform());
        tile.AddComponent<engine::RectTransform>();
        auto item = tile.AddComponent<ShelfItem>();
        engine::Object button = engine::Object::Create("Button", tile.transform());
        button.AddComponent<engine::RectTransform>();
        // The label is placed below the button because the tests read the tile's text with
        // GetComponentInChildren on getNowButton.
        item->getNowButton = button.AddComponent<engine::Button>();
        engine::Object text = engine::Object::Create("Text", button.transform());
        text.AddComponent<engine::RectTransform>();
        text.AddComponent<engine::Label>();
        ShelfData::ShelfItemInfo info(id, url);
        info.title = id;
        item->SetItemInfo(nullptr, info);
        item->SetItemType(type);
        return item;
    }

    // Made anew in SetUp. The gate test reads the two numbers from it and answers or closes it as
    // a parent would.
    engine::Ref<ParentalGateMath> gate;
};

// The closed gate has to come first: it leaves the main menu standing for the second round, while
// the right answer leaves for the shelf scene. Both rounds use the same controller.
TEST_F(MoreAppsTest, TheButtonLeadsThroughTheGateToTheShelfScene) {
    // An empty scene is enough here, as only the name of the active scene is checked.
    engine::SceneData::AddScene("ShelfScene", R"({"objects": []})");
    auto controller = engine::Object::Create("ShelfCanvas").AddComponent<ShelfCanvasController>();
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right answer" : "closed");
        engine::Analytics::Reset();
        controller->OnShelfButtonPressed();
        // All three events are there straight after the press, before the popup has been checked
        // or answered.
        EXPECT_EQ(Names(), (std::vector<std::string>{"parental_gate", "button_clicked", "shelf_parental_gate_open"}));
        const auto events = engine::Analytics::Events();
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0].parameters,
                  (std::vector<engine::AnalyticsParameter>{{"scene", std::string("main_menu")},
                                                           {"room", std::string("none")},
                                                           {"button", std::string("btn_more_apps")},
                                                           {"item_type", std::string("none")},
                                                           {"item", std::string("none")}}));
        engine::Engine::RunSeconds(1.0f);
        ASSERT_TRUE(gate->isPopupShown);
        // The answer is computed from the numbers the gate holds, so the test doesn't depend on
        // which sum was drawn.
        if (right) gate->Answer(gate->LeftNumber() + gate->RightNumber());
        else gate->Close();
        engine::Engine::RunSeconds(3.0f);
        EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), right ? "ShelfScene" : "MainMenu");
        auto names = Names();
        ASSERT_GE(names.size(), 3u);
        // The size check guards the index. After closing, the log may hold just three events or a
        // different fourth one; after the right answer the fourth must be the success event.
        EXPECT_EQ(names.size() > 3 && names[3] == "shelf_parental_gate_success", right);
    }
}

// Covers three things about a press: the lock that swallows a second one, the reported position,
// and the link opened. Positions are expected to start at 1, and a small tile counts one further
// than its place in the grid suggests: the large tile at index 0 gives 1, the small ones at
// indexes 2 and 3 give 4 and 5.
TEST_F(MoreAppsTest, ATileOpensTheStorePageOnceAndReportsItsPlace) {
    engine::Object grid = engine::Object::Create("Grid");
    grid.AddComponent<engine::RectTransform>();
    auto big = Tile(grid, ShelfItem::ItemType::BigBanner, "com.maker.first", "market://details?id=com.maker.first");
    // This tile is not pressed. It takes up index 1, so that the next one shows how a position
    // grows with the tiles before it.
    auto first = Tile(grid, ShelfItem::ItemType::SmallBanner, "com.maker.second", "x");
    auto second = Tile(grid, ShelfItem::ItemType::SmallBanner, "com.maker.third", "x");
    auto noUrl = Tile(grid, ShelfItem::ItemType::SmallBanner, "com.maker.nourl", "");
    // The label is read after a frame has run, and by then carries the text for the current
    // language.
    engine::Engine::Frame();
    EXPECT_EQ(big->getNowButton->GetComponentInChildren<engine::Label>()->Text(), "Get now");

    struct Case { engine::Ref<ShelfItem> tile; std::string id; std::int64_t position; bool opens; };
    const Case cases[] = {
        {big, "com.maker.first", 1, true},
        {second, "com.maker.third", 4, true},  // the second small tile after the first one and the large one
        {noUrl, "com.maker.nourl", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        engine::Links::ClearOpened();
        engine::Analytics::Reset();
        // Both presses fall in the same frame, so the second meets a locked button. One event and
        // at most one link may come of the pair.
        c.tile->getNowButton->Press();
        c.tile->getNowButton->Press();  // within the lock: not taken
        const auto events = engine::Analytics::Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "shelf_download_button_clicked");
        // The event is expected for the tile without an address too: the press is reported even
        // when nothing opens.
        EXPECT_EQ(events[0].parameters, (std::vector<engine::AnalyticsParameter>{{"AppID", c.id}, {"position", c.position}}));
        EXPECT_EQ(engine::Links::Opened(),
                  c.opens ? std::vector<std::string>{"market://details?id=" + c.id} : std::vector<std::string>{});
        // Just over a second is enough for the lock to be released.
        engine::Engine::RunSeconds(1.1f);
        EXPECT_TRUE(c.tile->canPressButton);
    }
    (void)first;
}

// Each label falls back to English by itself: Filipino has its own word for "Featured" but takes
// "Open" and "Get now" from English.
TEST_F(MoreAppsTest, LabelsFollowTheLanguageCode) {
    struct Case { const char* language; const char* open; const char* getNow; const char* featured; };
    const Case cases[] = {
        {"English", "Open", "Get now", "Featured"},
        {"Russian", "Открыть", "Скачать", "Рекомендуем"},
        {"German", "Öffnen", "Erhalten", "Angesagt"},
        {"Filipino", "Open", "Get now", "Inirekomenda"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::Localization::SetCurrent(c.language)) << c.language;
        EXPECT_EQ(ShelfLocals::GetDefaultLanguageOpen(), c.open) << c.language;
        EXPECT_EQ(ShelfLocals::GetDefaultLanguageGetNow(), c.getNow) << c.language;
        EXPECT_EQ(ShelfLocals::GetDefaultLanguageFeatured(), c.featured) << c.language;
    }
}

// A picture in the shelf folder, as the download leaves it.
void Picture(const std::string& name) {
    // The image has 4 by 4 pixels of 4 bytes each, so 64 bytes, all set to 200. The content
    // doesn't matter, only that a readable PNG lies under the expected name. A failed ASSERT here
    // ends this helper but not the test that called it.
    engine::Image image;
    image.width = image.height = 4;
    image.pixels.assign(4 * 4 * 4, 200);
    auto png = engine::Image::EncodePng(image);
    ASSERT_TRUE(png);
    ASSERT_TRUE(engine::Files::WriteBytes(ShelfData::ShelfFolder() / name, *png));
}

// Five apps go in and three tiles come out: the installed second app and the fourth without a
// picture drop out. The top app stays although it is installed, and its button then reads "Open".
// Positions are counted after the filtering, so they run 1, 2, 3 without gaps.
TEST_F(MoreAppsTest, ShelfSceneLeadsWithTheTopAppAndOffersOnlyAppsToGet) {
    // Only names the picture files. Which of them exist is decided by the list further down.
    auto app = [](const std::string& id) {
        auto info = std::make_shared<ShelfData::ShelfItemInfo>(id, "market://details?id=" + id);
        info->icon = id + "-icon.png";
        info->banner = id + "-banner.png";
        return info;
    };
    // The top app is installed, the second too, the fourth has no picture.
    ShelfData::apps = {app("com.maker.top"), app("com.maker.installed"), app("com.maker.get"),
                       app("com.maker.nopicture"), app("com.maker.last")};
    // The top app gets just a banner and the others just an icon, which shows that the leading
    // tile needs the banner and the small ones the icon.
    for (const char* name : {"com.maker.top-banner.png", "com.maker.installed-icon.png", "com.maker.get-icon.png",
                             "com.maker.last-icon.png"})
        Picture(name);
    auto facts = engine::DeviceProfile::Get();
    // Only the package list is changed; the other facts of the device profile are handed back as
    // they were read.
    facts.installedPackages = {"com.maker.top", "com.maker.installed"};
    engine::DeviceProfile::Set(facts);

    engine::SceneData::AddScene("Before", R"({"objects": []})");
    auto scene = engine::Object::Create("Canvas_landscape_portrail").AddComponent<ShelfScene>();
    engine::Engine::Frame();
    std::vector<std::string> shown;
    for (const auto& tile : scene->tiles) shown.push_back(tile->bundleId + "@" + std::to_string(tile->Position()));
    EXPECT_EQ(shown, (std::vector<std::string>{"com.maker.top@1", "com.maker.get@2", "com.maker.last@3"}));
    EXPECT_EQ(scene->tiles[0]->getNowButton->GetComponentInChildren<engine::Label>()->Text(), "Open");

    frame::EscapeButtonClickHandler::OnBackButtonClicked().Invoke();
    engine::Engine::RunSeconds(3.0f);
    EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "MainMenu");
    // The list is static and would otherwise still be filled when the next test starts.
    ShelfData::apps.clear();
}

// The button slides in only if some app is not installed, the badge is loaded and the top app's
// icon file exists. The first case meets all three conditions, and each later one breaks exactly
// one of them.
TEST_F(MoreAppsTest, TheButtonSlidesInOnlyWhenTheShelfIsReady) {
    struct Case { const char* what; bool allInstalled; bool badge; bool topIcon; bool shown; };
    const Case cases[] = {
        {"ready", false, true, true, true},
        {"every app installed", true, true, true, false},
        {"no badge", false, false, true, false},
        {"no icon file of the top app", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh engine. The base SetUp is called directly, so no gate is
        // made again; this test doesn't press the button and can do without one.
        engine::Engine::Reset();
        ServicesTest::SetUp();
        LoadScene("MainMenu");
        auto shelf = engine::Object::Create("[Shelf]").AddComponent<ShelfData>();
        engine::Engine::Frame();
        ASSERT_TRUE(ShelfData::_instance);
        auto app = std::make_shared<ShelfData::ShelfItemInfo>("com.maker.top", "market://details?id=com.maker.top");
        app->icon = "top-icon.png";
        // Both lists hold the same app object, so a change made through one would show in the
        // other.
        ShelfData::apps = ShelfData::cloneApps = {app};
        Picture("top-icon.png");
        // The file that counts is named after the app's id. In the last case top-icon.png, the
        // name in the app's own icon field, does exist, yet the button is expected to stay out.
        if (c.topIcon) Picture("com.maker.top-icon.png");
        ShelfData::badgeSprite = c.badge ? engine::Sprite::CreateStandIn("badge", {8, 8}) : nullptr;
        auto facts = engine::DeviceProfile::Get();
        facts.installedPackages = c.allInstalled ? std::vector<std::string>{"com.maker.top"} : std::vector<std::string>{};
        engine::DeviceProfile::Set(facts);

        engine::Object canvas = engine::Object::Create("MoreApps");
        engine::Object button = engine::Object::Create("ShelfButton", canvas.transform());
        auto rect = button.AddComponent<engine::RectTransform>();
        // The height of 240 is also the distance the button hides below its resting place, hence
        // the -240 expected further down.
        rect->SetSizeDelta({240, 240});
        auto controller = canvas.AddComponent<ShelfCanvasController>();
        controller->shelfButtonRectTransform = rect;
        controller->image = engine::Object::Create("Icon", button.transform()).AddComponent<engine::UiImage>();
        engine::Engine::RunSeconds(1.5f);
        // The badge doesn't depend on the icon file: in the last case it is shown although the
        // button stays out of view.
        EXPECT_EQ(controller->badgeShown, c.badge && !c.allInstalled);
        // Compared exactly, so after 1.5 s the slide must have ended on 0 and not merely come
        // close.
        EXPECT_EQ(rect->AnchoredPosition().y, c.shown ? 0.0f : -240.0f);
        ShelfData::apps.clear();
        ShelfData::cloneApps.clear();
        ShelfData::badgeSprite = nullptr;
        (void)shelf;
    }
}

// Each screen gets the design that fits it, and every tile and the close key lie on the screen
// without covering one another.
TEST_F(MoreAppsTest, ShelfSceneFitsPhonesAndTabletsEitherWayUp) {
    // Writes both pictures for each app, so no tile is left out for want of one and five apps must
    // give five tiles.
    auto app = [](const std::string& id) {
        auto info = std::make_shared<ShelfData::ShelfItemInfo>(id, "market://details?id=" + id);
        info->icon = id + "-icon.png";
        info->banner = id + "-banner.png";
        Picture(info->icon);
        Picture(info->banner);
        return info;
    };
    struct Case { const char* what; int width, height; ShelfScene::Layout layout; };
    const Case cases[] = {
        {"phone sideways", 2340, 1080, ShelfScene::Layout::PhoneLandscape},
        {"tablet", 2048, 1536, ShelfScene::Layout::Wide},
        {"phone upright", 1080, 2340, ShelfScene::Layout::PhonePortrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is set before the scene loads, so the layout is chosen for the screen under
        // test.
        engine::Screen::SetSize(c.width, c.height);
        ShelfData::apps = {app("com.maker.a"), app("com.maker.b"), app("com.maker.c"), app("com.maker.d"), app("com.maker.e")};
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ShelfScene"));
        engine::Engine::Frame();
        engine::Engine::Frame();
        std::vector<engine::Ref<ShelfScene>> scenes;
        for (auto& scene : engine::Object::FindAll<ShelfScene>()) scenes.push_back(scene);
        ASSERT_EQ(scenes.size(), 1u);
        auto scene = scenes.front();
        EXPECT_EQ(scene->GetLayout(), c.layout);
        ASSERT_EQ(scene->tiles.size(), 5u);
        std::vector<engine::Rect> rects;
        for (const auto& tile : scene->tiles) rects.push_back(tile->object().GetComponent<engine::RectTransform>()->ScreenRect());
        // The close key goes in last, at index 5 after tiles 0 to 4. A failure message "5 covers
        // 2" therefore means the close key lies over the third tile.
        rects.push_back(scene->closeBtn->object().GetComponent<engine::RectTransform>()->ScreenRect());
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const engine::Rect& r = rects[i];
            // Half a pixel of rounding is allowed at each edge: on a screen 2340 wide a right edge
            // at 2340.4 passes and one at 2341 fails.
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f)
                << i << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            // Comparing only with earlier entries tests each pair once, which makes 15 pairs for
            // six rectangles.
            for (std::size_t j = 0; j < i; ++j) {
                const engine::Rect& o = rects[j];
                // Two rectangles are apart if one ends where the other begins, or before it, on
                // either axis. Touching edges pass: 0 to 100 beside 100 to 200 is no overlap.
                bool apart = r.x >= o.x + o.width || o.x >= r.x + r.width || r.y >= o.y + o.height || o.y >= r.y + r.height;
                EXPECT_TRUE(apart) << i << " covers " << j;
            }
        }
    }
    ShelfData::apps.clear();
}

// The parents' page lists installed apps too, skips a small tile without its picture, and its
// close key goes straight to the main menu.
TEST_F(MoreAppsTest, ParentsPageListsEveryAppAndClosesToTheMainMenu) {
    // The flag decides whether the files are written; the app names its pictures either way.
    auto app = [](const std::string& id, bool picture) {
        auto info = std::make_shared<ShelfData::ShelfItemInfo>(id, "market://details?id=" + id);
        info->icon = id + "-icon.png";
        info->banner = id + "-banner.png";
        if (picture) {
            Picture(info->icon);
            Picture(info->banner);
        }
        return info;
    };
    // This page is fed from cloneApps, while the shelf scene's tests fill apps.
    ShelfData::cloneApps = {app("com.maker.a", true), app("com.maker.installed", true), app("com.maker.nopicture", false),
                            app("com.maker.d", true)};
    auto facts = engine::DeviceProfile::Get();
    facts.installedPackages = {"com.maker.installed"};
    engine::DeviceProfile::Set(facts);
    // Starting from another scene makes the return to the main menu at the end a visible change.
    LoadScene("ForParents");
    engine::Object page = engine::Object::Create("Page");
    page.AddComponent<engine::RectTransform>();
    engine::Object loading = engine::Object::Create("Loading", page.transform());
    auto shelf = page.AddComponent<ShelfForParents>();
    shelf->loadingLayer = loading;
    engine::Engine::Frame();
    EXPECT_FALSE(loading.ActiveSelf());
    // The app without a picture still counts among the items; it is left out only when the tiles
    // are made.
    ASSERT_EQ(shelf->shelfItems.size(), 4u);
    std::vector<std::string> listed{shelf->bigBanner->bundleId};
    for (const auto& tile : shelf->tiles) listed.push_back(tile->bundleId);
    // Every app but the one whose picture is missing; the large tile is the rotation's first.
    EXPECT_EQ(listed.size(), 3u);
    // Compared with the page's own first item instead of a fixed id, since the rotation may start
    // at any app.
    EXPECT_EQ(listed.front(), shelf->shelfItems.front()->bundleId);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "com.maker.installed"), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "com.maker.nopicture"), 0);

    shelf->OnCloseButtonPresses();
    // Two frames are enough for the scene change, with no fade or gate to wait for.
    engine::Engine::Frame();
    engine::Engine::Frame();
    EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "MainMenu");
    ShelfData::apps.clear();
    ShelfData::cloneApps.clear();
}

}  // namespace

