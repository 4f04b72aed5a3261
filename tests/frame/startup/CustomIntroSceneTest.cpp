#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../scenes/SceneFixture.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/Crc32.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/net/Http.h"
#include "engine/net/TestServer.h"
#include "engine/scene/Assets.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/startup/CustomIntroScene.h"
#include "toolkit/bundles/AssetBundleManager.h"
#include "toolkit/bundles/BundlesController.h"

using namespace engine;
using namespace frame;

namespace {

constexpr const char* kFolder = "/cdn/com.sandboxhouse.play/android/120/";

class CustomIntroSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(server.Running());
        AddEmptyScene("MainMenu");
    }
    void TearDown() override {
        Http::Shutdown();
        MainThreadQueue::Drain();
        SceneTest::TearDown();
    }

    // This app on an online phone of build 120, its content on contentServer.
    static void Configure(const std::string& contentServer) {
        AppIdentity id = AppInfo::Get();
        id.applicationIdentifier = "com.sandboxhouse.play";
        id.remote.contentServer = contentServer;
        AppInfo::Set(id);
        DeviceFacts facts;
        facts.reachability = Reachability::Online;
        facts.buildNumber = "120";
        DeviceProfile::Set(facts);
    }

    // The bundle start-up scene: a canvas for the bar, the bundle manager and the variant.
    static void AddStartUp(const std::string& name, const std::string& sceneToLoad) {
        SceneData::AddScene(name, R"({"objects": [
            {"id": 1, "name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}]},
            {"name": "[Bundles]", "components": [{"type": "EngineUtils.AssetBundleManager"}]},
            {"name": "CustomIntroScene", "components": [{"type": "WendaKolp.Structure.CustomIntroScene", "fields": {
                "skeletonDataAsset": "skeletons/intro.json", "CanvasGO": 1,
                "progresBarTemplate": "Bundles/ProgressBar", "sceneToLoad": ")" +
                                        sceneToLoad + R"("}}]}]})");
    }

    // The product's bundle, holding the scene "Garden", on the server with its checksum.
    void ServeProduct() {
        auto bytes = BundleWriter("garden")
                         .Add("scenes/Garden.json", R"({"objects": [{"name": "Flowerbed"}]})")
                         .Add("notes/long.txt", std::string(256 * 1024, 'g'))
                         .Write();
        std::string product = Assets::Load<toolkit::BundlesController>(toolkit::BundlesController::kAssetPath)->productName;
        ASSERT_FALSE(product.empty());
        server.Set("GET", std::string(kFolder) + "checksum.json",
                   {.body = R"([{"name": ")" + product + R"(.bundle", "crc": ")" + Crc32::ToText(Crc32::Of(bytes)) + R"("}])"});
        server.Set("GET", std::string(kFolder) + product + ".bundle", {.body = std::string(bytes.begin(), bytes.end())});
    }

    // Frames (in real time too, for the network) until the active scene is name. While waiting,
    // notes whether the bar was ever shown.
    bool ReachesScene(const std::string& name) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (SceneManager::ActiveScene().Name() != name) {
            if (std::chrono::steady_clock::now() > until) return false;
            Engine::Frame();
            if (Object bar = Object::Find("ProgressBar(Clone)"))
                if (auto group = bar.GetComponent<CanvasGroup>(); group && group->GetAlpha() == 1) barShown = true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    TestServer server;
    bool barShown = false;
};

// The bar is made under the canvas, hidden, when the scene starts.
TEST_F(CustomIntroSceneTest, TheBarWaitsHiddenUnderTheCanvas) {
    Configure("");
    AddStartUp("BundleIntro", "MainMenu");
    ASSERT_TRUE(SceneManager::LoadSceneNow("BundleIntro"));
    Engine::Frame();
    auto intro = Object::Find("CustomIntroScene").GetComponent<CustomIntroScene>();
    ASSERT_TRUE(intro);
    ASSERT_TRUE(intro->progresBar);
    EXPECT_TRUE(intro->progresBar.transform().Parent() == Object::Find("Canvas").transform());
    EXPECT_FLOAT_EQ(intro->progresBar.GetComponent<CanvasGroup>()->GetAlpha(), 0.0f);
    ASSERT_TRUE(intro->skeletonIntro);
    EXPECT_EQ(Object::Find("Intro Skeleton"), intro->skeletonIntro->object());
}

// A download that cannot happen is logged and the game goes on to the main menu, with the
// server down as with no server at all.
TEST_F(CustomIntroSceneTest, AFailedDownloadStillOpensTheMainMenu) {
    std::string down;
    {
        TestServer gone;
        down = gone.BaseUrl() + "/cdn/";
    }
    for (const std::string& address : {down, std::string()}) {
        SCOPED_TRACE(address);
        Boot();
        AddEmptyScene("MainMenu");
        Configure(address);
        AddStartUp("BundleIntro", "Garden");
        ASSERT_TRUE(SceneManager::LoadSceneNow("BundleIntro"));
        log.Clear();
        ASSERT_TRUE(ReachesScene("MainMenu"));
        EXPECT_TRUE(log.Contains("Download failed"));
        EXPECT_FALSE(barShown);
    }
}

// With the product's bundle on the server, the bar shows the download and the scene to load
// opens after it: the main menu by default, or a scene of the bundle.
TEST_F(CustomIntroSceneTest, AGoodBundleIsFetchedBeforeTheNextSceneOpens) {
    for (const std::string& next : {std::string("MainMenu"), std::string("Garden")}) {
        SCOPED_TRACE(next);
        Boot();
        AddEmptyScene("MainMenu");
        Configure(server.BaseUrl() + "/cdn/");
        ServeProduct();
        AddStartUp("BundleIntro", next);
        ASSERT_TRUE(SceneManager::LoadSceneNow("BundleIntro"));
        barShown = false;
        log.Clear();
        ASSERT_TRUE(ReachesScene(next));
        EXPECT_FALSE(log.Contains("Download failed"));
        EXPECT_TRUE(barShown);
        EXPECT_TRUE(toolkit::AssetBundleManager::activeAssetBundle.IsValid());
        if (next == "Garden") {
            EXPECT_TRUE(Object::Find("Flowerbed"));
        }
    }
}

// A product bundle that stalls (or a list that does) does not hold the child on the intro:
// the main menu opens at the deadline, once.
TEST_F(CustomIntroSceneTest, AStalledDownloadOpensTheMainMenuAtTheDeadline) {
    for (bool listStalls : {false, true}) {
        SCOPED_TRACE(listStalls);
        Boot();
        AddEmptyScene("MainMenu");
        Configure(server.BaseUrl() + "/cdn/");
        ServeProduct();
        std::string product = Assets::Load<toolkit::BundlesController>(toolkit::BundlesController::kAssetPath)->productName;
        std::string stalled = std::string(kFolder) + (listStalls ? "checksum.json" : product + ".bundle");
        server.Set("GET", stalled, {.body = std::string(4096, 'x'), .behaviour = TestServer::Behaviour::Stall});
        AddStartUp("BundleIntro", "Garden");
        ASSERT_TRUE(SceneManager::LoadSceneNow("BundleIntro"));
        log.Clear();
        float began = Time::UnscaledSinceStart();
        ASSERT_TRUE(ReachesScene("MainMenu"));
        EXPECT_GE(Time::UnscaledSinceStart() - began, CustomIntroScene::kDownloadDeadline);
        EXPECT_TRUE(log.Contains("Download too slow; opening the main menu"));
        EXPECT_EQ(SceneManager::ActiveScene().Name(), "MainMenu");
    }
}

}  // namespace
