/*
 * Loads data assets by address through DataLoader and checks which of its two events is raised.
 * Loads run over later frames, so the tests start them, step the harness and only then look at the
 * recorded outcome.
 */
#include <gtest/gtest.h>

#include "engine/bundle/Catalogue.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Assets.h"
#include "frame/storage/DataLoader.h"
#include "toolkit/variables/IntVariable.h"

using namespace frame;

namespace {

// What a loader's listeners saw. They hold it by reference, so it must outlive the pending load.
struct Outcome {
    std::shared_ptr<engine::DataAsset> loaded;
    int failures = 0;
};

engine::Ref<DataLoader> MakeLoader(const std::string& assetName, Outcome& outcome) {
    auto loader = engine::Object::Create("Loader").AddComponent<DataLoader>();
    // The address is folder, name and ".asset" joined: "Numbers" gives
    // Assets/Settings/Numbers.asset.
    loader->SetAsset("Assets/Settings/", assetName);
    loader->OnLoadSuccess().AddListener([&outcome](std::shared_ptr<engine::DataAsset> a) { outcome.loaded = a; });
    loader->OnLoadFail().AddListener([&outcome] { ++outcome.failures; });
    return loader;
}

TEST(DataLoaderTest, LoadsTheAddressedAssetAndRaisesTheMatchingEvent) {
    engine::Harness h;
    auto numbers = std::make_shared<toolkit::IntVariable>();
    engine::Assets::Add("Assets/Settings/Numbers.asset", numbers);

    Outcome ok;
    MakeLoader("Numbers", ok)->LoadAsset();
    Outcome missing;
    MakeLoader("Absent", missing)->LoadAsset();
    // This address fails by injection while "Absent" was never added; both must end in one failure
    // event and no asset.
    engine::Catalogue::InjectFailure("Assets/Settings/Broken.asset");
    Outcome broken;
    MakeLoader("Broken", broken)->LoadAsset();
    h.Step(2);

    EXPECT_EQ(ok.loaded, numbers);
    EXPECT_EQ(ok.failures, 0);
    EXPECT_TRUE(h.Logs().Contains("Asset has been loaded: [Numbers]"));
    for (const Outcome* o : {&missing, &broken}) {
        EXPECT_FALSE(o->loaded);
        EXPECT_EQ(o->failures, 1);
    }
    EXPECT_TRUE(h.Logs().Contains("Asset load has failed!"));
}

TEST(DataLoaderTest, ALoaderGoneBeforeTheLoadEndsHearsNothing) {
    engine::Harness h;
    const char* empty = R"({"objects": [{"name": "Floor"}]})";
    // Gives the loader a scene to belong to, so that loading the next one removes it.
    ASSERT_TRUE(h.LoadSceneFromString(empty, "Settings"));
    engine::Assets::Add("Assets/Settings/Numbers.asset", std::make_shared<toolkit::IntVariable>());
    Outcome outcome;
    auto loader = MakeLoader("Numbers", outcome);
    loader->LoadAsset();
    ASSERT_TRUE(h.LoadSceneFromString(empty, "Next"));
    // The reference turns false once its object is destroyed, which proves the loader went while
    // its load was pending.
    EXPECT_FALSE(loader);
    // More frames than the other test needs to deliver its events, so a late one would have
    // arrived.
    h.Step(3);
    EXPECT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.failures, 0);
}

}  // namespace
