/*
 * Checks how assets are found, shared, reloaded and released, using files written to a temporary
 * folder. A counting loader for Picture shows when a request really reaches the loader and when
 * the cached instance answers. Data assets take another path: they are read from JSON by type
 * name, may refer to each other and stay loaded until the engine is reset.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneData.h"
#include "tests/engine/scene/TestTypes.h"

using namespace engine;
using namespace scenetest;

namespace {

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneData::Install();
        loads = 0;
        // Counts before it looks for the file, so failed loads count too. A null result is how a
        // loader reports a missing asset.
        Assets::RegisterLoader<Picture>([this](const std::string& path) {
            ++loads;
            if (!Assets::Exists(path)) return std::shared_ptr<Picture>();
            return std::make_shared<Picture>(Picture{path});
        });
        assets.Write("pictures/cat.png", "x");
        // Cfg and Loop name each other as next, which makes a cycle.
        assets.Write("data/Cfg.json", R"({"type": "Test.Config", "fields": {"level": 3, "next": "Loop"}})");
        assets.Write("data/Loop.json", R"({"type": "Test.Config", "fields": {"level": 4, "next": "Cfg"}})");
    }
    void TearDown() override { Engine::Reset(); }

    TempAssets assets;
    int loads = 0;
};

TEST_F(AssetsTest, OneSharedInstancePerPathAndOneWarningWhenMissing) {
    auto a = Assets::Load<Picture>("pictures/cat");
    auto b = Assets::Load<Picture>("pictures/cat");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(loads, 1);

    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Assets::Load<Picture>("pictures/dog"));
    EXPECT_FALSE(Assets::Load<int>("pictures/cat"));  // no loader for int
    // Three requests for the missing picture give one warning, and the type without a loader gives
    // the other.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.ContainsPart("'pictures/dog'"));
    EXPECT_TRUE(log.ContainsPart("no loader"));
}

TEST_F(AssetsTest, UnloadUnusedDropsWhatNobodyHolds) {
    auto held = Assets::Load<Picture>("pictures/cat");
    Assets::Load<Picture>("pictures/cat");
    Assets::UnloadUnused();
    // The held picture survives the unload, so this request is served without the loader. Once
    // held is released, the next unload drops the picture and loads goes from 1 to 2.
    EXPECT_EQ(Assets::Load<Picture>("pictures/cat"), held);
    held.reset();
    Assets::UnloadUnused();
    Assets::Load<Picture>("pictures/cat");
    EXPECT_EQ(loads, 2);
}

TEST_F(AssetsTest, ReferenceLoadsOnFirstGet) {
    AssetRef<Picture> ref("pictures/cat");
    EXPECT_EQ(loads, 0);
    ASSERT_TRUE(ref.Get());
    // The reference and a direct load share one cached instance, so the count stays at 1.
    EXPECT_EQ(ref.Get(), Assets::Load<Picture>("pictures/cat"));
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(AssetRef<Picture>().Get());
}

TEST_F(AssetsTest, DataAssetIsOneMutableInstanceAcrossScenes) {
    auto config = Assets::Load<Config>("Cfg");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->level, 3);
    // Assets that refer to each other get each other's shared instances.
    ASSERT_TRUE(config->next);
    // Cfg to Loop and back ends at the same instance, not at a second copy.
    EXPECT_EQ(config->next->next, config);
    // Changes only the instance in memory; the file still says 3.
    config->level = 10;

    const char* scene = R"({"objects": [{"name": "A", "components": [{"type": "Test.Everything", "fields": {"_config": "Cfg"}}]}]})";
    SceneData::AddScene("One", scene);
    SceneData::AddScene("Two", scene);
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    EXPECT_EQ(Object::FindFirst<Everything>()->_config, config);
    Assets::UnloadUnused();  // data assets stay
    ASSERT_TRUE(SceneManager::LoadSceneNow("Two"));
    EXPECT_EQ(Object::FindFirst<Everything>()->_config->level, 10);

    // The reset discards the changed instance even though config still holds it, so the next load
    // reads 3 from the file.
    Engine::Reset();
    EXPECT_EQ(Assets::Load<Config>("Cfg")->level, 3);
}

TEST_F(AssetsTest, DataAssetOfAnotherTypeIsNoneWithAWarning) {
    LogCapture log;
    EXPECT_FALSE(Assets::Load<OtherConfig>("Cfg"));
    EXPECT_TRUE(log.ContainsPart("is a Test.Config, not a Test.OtherConfig"));
}

TEST_F(AssetsTest, PathsStayInsideTheAssetsFolder) {
    // An empty result is the refusal of a path that climbs out of the folder.
    EXPECT_EQ(Assets::FullPath("../outside"), "");
    EXPECT_FALSE(Assets::Exists("../outside"));
    EXPECT_TRUE(Assets::Exists("pictures/cat"));
    EXPECT_TRUE(Assets::Exists("pictures/cat.png"));
    // The extension may be left out, but the rest of the name has to match in full.
    EXPECT_FALSE(Assets::Exists("pictures/ca"));
}

}  // namespace
