/*
 * Exercises the code that sits on top of the bundle manager: emptying the data folder, and an icon
 * that downloads a bundle, shows progress on its bar and opens the bundle's scene. The fixture
 * boots a fresh engine over a wiped data folder before a test body runs. Tests that download
 * publish the forest files first and start the manager second, because StartManager already runs a
 * frame. After that the effect is awaited by stepping frames, as downloads cross threads.
 */
#include <gtest/gtest.h>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/scenes/SceneTransition.h"
#include "tests/toolkit/bundles/BundlesFixture.h"
#include "toolkit/bundles/AssetBundleManager.h"
#include "toolkit/bundles/ClearCache.h"
#include "toolkit/bundles/MenuItemController.h"

using namespace engine;
using namespace bundlestest;
using toolkit::AssetBundleManager;
using toolkit::MenuItemController;

namespace {

// Everything the app keeps in its data folder goes, the bundle cache first; the bundle loaded
// now keeps working, and the next start fetches everything afresh.
TEST_F(BundlesTest, ClearCacheEmptiesTheDataFolderButNotTheLoadedBundle) {
    auto bytes = ForestBytes();
    ServeForest(bytes);
    StartManager();
    Outcome loaded = Download("forest");
    ASSERT_EQ(loaded.completed, 1);
    // These leftovers take three shapes, a folder with a file, nested folders and a loose file at
    // the top, so clearing has to recurse as well as delete plain files.
    ASSERT_TRUE(Files::WriteText(Data() / "Parental" / "Meta.json", "{}"));
    ASSERT_TRUE(Files::WriteText(Data() / "shelf" / "icons" / "a.png", "png"));
    ASSERT_TRUE(Files::WriteText(Data() / "loose.txt", "x"));

    // No frame runs between this call and the checks below, so the clearing must be finished when
    // it returns.
    Object::Create("Clear").AddComponent<toolkit::ClearCache>()->OnButtonClicked();

    for (const char* gone : {"checksum.json", "Parental", "shelf", "loose.txt"})
        EXPECT_FALSE(std::filesystem::exists(Data() / gone)) << gone;
    // The cache is asked by the loaded bundle's key, "forest-scene", while the manager is asked by
    // the download name, "forest".
    EXPECT_TRUE(BundleCache::Versions("forest-scene").empty());
    EXPECT_FALSE(AssetBundleManager::IsBundleDownloaded("forest"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Forest")) << "the loaded bundle's files stay while it is loaded";
    // Glade1 comes from ForestBytes with its default marker of 1, which shows that the scene's
    // content was read out of the bundle.
    EXPECT_TRUE(Object::Find("Glade1"));

    // Boot resets the engine but does not wipe the folder, so the second start finds on disk just
    // what the clearing left.
    Boot(server.BaseUrl() + "/cdn/");
    StartManager();
    Outcome again = Download("forest");
    ASSERT_EQ(again.completed, 1);
    EXPECT_FALSE(again.wasCached);
    // The server and its request log outlive Boot, so the count spans both starts: one fetch
    // before the clearing and one after. A cache hit would have left it at 1.
    EXPECT_EQ(RequestsFor("forest.bundle"), 2);
}

class MenuItemTest : public BundlesTest {
protected:
    // An icon under a parent of that name, its bar made.
    static Ref<MenuItemController> Icon(const std::string& parentName) {
        Object parent = Object::Create(parentName);
        Object icon = Object::Create("Icon", parent.transform());
        auto item = icon.AddComponent<MenuItemController>();
        // The capital F matters: DownloadContentOpensTheBundlesScene checks that it becomes lower
        // case.
        item->nameOfDownloadingScene = "Forest";
        item->progresBarTemplate = TemplateRef("Bundles/ProgressBar");
        // Callers read progresBar straight after this returns, so the frame that makes the bar has
        // to run here.
        Engine::Frame();
        return item;
    }

    static float Fill(const Ref<MenuItemController>& item) {
        return MenuItemController::ProgressImage(item->progresBar)->FillAmount();
    }
};

// The bar is half size under the mini-games' icons and hidden until progress comes.
TEST_F(MenuItemTest, TheBarIsHiddenAndHalfSizeUnderTheMiniGames) {
    for (const char* parent : {"IconsMiniGames", "Icons"}) {
        SCOPED_TRACE(parent);
        auto item = Icon(parent);
        ASSERT_TRUE(item->progresBar);
        EXPECT_TRUE(item->progresBar.transform().Parent() == item->transform());
        EXPECT_FLOAT_EQ(item->progresBar.transform().LocalScale().x, std::string(parent) == "IconsMiniGames" ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(item->progresBar.GetComponent<CanvasGroup>()->GetAlpha(), 0.0f);
        item->ShowProgress(0.3f);
        EXPECT_FLOAT_EQ(item->progresBar.GetComponent<CanvasGroup>()->GetAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(Fill(item), 0.3f);
    }
}

// The icon fetches its lower-cased bundle, then opens the bundle's first scene.
TEST_F(MenuItemTest, DownloadContentOpensTheBundlesScene) {
    ServeForest(ForestBytes());
    frame::SceneTransition::_instance();
    StartManager();
    auto item = Icon("Icons");
    item->DownloadContent();
    // Read with no frame in between, so the icon must rewrite its own field during the call. The
    // scene inside the bundle is still called "Forest".
    EXPECT_EQ(item->nameOfDownloadingScene, "forest");
    ASSERT_TRUE(FramesUntil([] { return SceneManager::ActiveScene().Name() == "Forest"; }));
    EXPECT_EQ(AssetBundleManager::activeAssetBundle.Key(), "forest-scene");
}

// After a fresh download that stopped at 0.6 the bar fills up over 2 s before the scene opens;
// after a cached one the scene opens at once.
TEST_F(MenuItemTest, AFreshDownloadFillsTheBarBeforeTheSceneOpens) {
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached);
        // Without a new start the second round would find "Forest" still active from the first and
        // measure almost no time.
        Boot(server.BaseUrl() + "/cdn/");
        frame::SceneTransition::_instance();
        // The bundle is loaded from memory, with no server or manager involved, so the time
        // measured below is that of LoadScene alone.
        auto bundle = Bundles::Load(ForestBytes(), "forest-scene");
        ASSERT_TRUE(bundle.IsValid());
        auto item = Icon("Icons");
        item->ShowProgress(0.6f);
        float start = Time::SinceStart();
        Routines::Start(item.Get(), item->LoadScene(bundle, cached));
        // Negative means not opened yet. It ends the loop at the first frame that shows the scene,
        // and fails the check below if 400 frames pass without one.
        float opened = -1;
        for (int i = 0; i < 400 && opened < 0; ++i) {
            Engine::Frame();
            if (SceneManager::ActiveScene().Name() == "Forest") opened = Time::SinceStart() - start;
            // The icon belongs to the scene being left, so its reference is tested before the bar
            // is read.
            if (!cached && i == 60 && item) {
                EXPECT_GT(Fill(item), 0.6f) << "filling";
            }
        }
        ASSERT_GE(opened, 0) << "the scene never opened";
        if (cached) {
            EXPECT_LT(opened, 0.7f);
        } else {
            // The window is the 2 s of filling plus 0.4 to 0.8 s for the opening itself. The
            // cached round has no filling and must finish within 0.7 s.
            EXPECT_GE(opened, 2.4f);
            EXPECT_LT(opened, 2.8f);
        }
    }
}

}  // namespace
