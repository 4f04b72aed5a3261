/*
 * Checks how toolkit variables take changes from code, when they raise OnUpdate and what they hold
 * when new. The manual mode test writes a JSON file through TempAssets and loads it by key; the
 * others build their variables directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/Assets.h"
#include "TestAssets.h"
#include "toolkit/variables/ColorVariable.h"
#include "toolkit/variables/FloatVariable.h"
#include "toolkit/variables/IntVariable.h"
#include "toolkit/variables/StringVariable.h"
#include "toolkit/variables/TemplateVariable.h"

using namespace toolkit;

namespace {

class ValueAssetsTest : public ::testing::Test {
protected:
    // The assets member is constructed before this body and destroyed after the destructor's body,
    // so both resets run while the temporary folder exists.
    ValueAssetsTest() { engine::Engine::Reset(); }
    ~ValueAssetsTest() override { engine::Engine::Reset(); }

    // An IntVariable as its author left it in a data file.
    std::shared_ptr<IntVariable> AuthoredInt(bool manualMode, int value) {
        // The load key leaves out the data/ folder and the .json ending.
        assets.Write("data/Numbers/Score.json",
                     std::string(R"({"type": "WendaKolpUtils.WKToolkitUtilities.AppUtils.Variables.IntVariable",)") +
                         R"("fields": {"_manualMode": )" + (manualMode ? "true" : "false") +
                         R"(, "_value": )" + std::to_string(value) + "}}");
        return engine::Assets::Load<IntVariable>("Numbers/Score");
    }

    TempAssets assets;
};

TEST_F(ValueAssetsTest, ManualModeIgnoresEveryChangeFromCode) {
    struct Case { bool manual; int afterSet; int afterApply; int updates; };
    // From 1, manual mode keeps 1 and raises nothing; otherwise SetValue gives 5, ApplyChange adds
    // -2 to give 3, and two updates are counted.
    for (Case c : {Case{true, 1, 1, 0}, Case{false, 5, 3, 2}}) {
        auto score = AuthoredInt(c.manual, 1);
        ASSERT_TRUE(score);
        EXPECT_EQ(score->ManualMode(), c.manual);
        int updates = 0;
        score->OnUpdate.Add([&] { ++updates; });
        score->SetValue(5);
        EXPECT_EQ(score->Value(), c.afterSet) << c.manual;
        score->ApplyChange(-2);
        EXPECT_EQ(score->Value(), c.afterApply) << c.manual;
        EXPECT_EQ(updates, c.updates) << c.manual;
        // Both cases share this key, so the asset is unloaded before the next case writes and
        // loads its own file.
        engine::Assets::Unload("Numbers/Score");
    }
}

TEST_F(ValueAssetsTest, EveryAcceptedChangeRaisesEvenWhenEqual) {
    IntVariable score;
    IntVariable other;
    other.SetValue(4);
    int updates = 0;
    auto token = score.OnUpdate.Add([&] { ++updates; });
    // Goes 0 to 4, 4 to 4, then 4 + 4 = 8; the middle call changes nothing yet still counts.
    score.SetValue(other);
    score.SetValue(4);
    score.ApplyChange(other);
    EXPECT_EQ(score.Value(), 8);
    EXPECT_EQ(updates, 3);
    score.InvokeUpdate();
    EXPECT_EQ(updates, 4);
    score.OnUpdate.Remove(token);
    score.SetValue(1);
    EXPECT_EQ(updates, 4);
}

TEST_F(ValueAssetsTest, InitialValues) {
    EXPECT_EQ(ColorVariable().Value(), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(StringVariable().Value(), "");
    EXPECT_EQ(FloatVariable().Value(), 0.0f);
    EXPECT_FALSE(TemplateVariable().Value().IsSet());
}

}  // namespace
