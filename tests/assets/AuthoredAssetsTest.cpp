#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneData.h"

using namespace engine;

namespace {

// Every scene, template and data asset under assets/ reads without a problem, unknown
// fields included, so authored data cannot rot unseen.
TEST(AuthoredAssetsTest, EveryFileReadsStrictly) {
    Harness h;
    auto errors = SceneData::CheckAll();
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_TRUE(errors.empty()) << all;
}

TEST(AuthoredAssetsTest, SampleSceneRunsTenSecondsWithoutAWarning) {
    Harness h;
    ASSERT_TRUE(h.LoadScene("Sample"));
    EXPECT_EQ(SceneManager::ActiveScene().BuildIndex(), -1) << "the engine's sample is not part of the game";
    Vector3 before = h.Find("Slider").transform().Position();
    h.Step(600);
    EXPECT_NE(h.Find("Slider").transform().Position(), before);
    EXPECT_TRUE(h.Find("FastDot"));
    EXPECT_EQ(h.WarningCount(), 0);
}

}  // namespace
