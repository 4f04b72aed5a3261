/*
 * Tests the service registry, the save service and the theme service without running the start-up
 * hooks. SaveService keeps a default and an alternative set of values, and ThemeService switches
 * between them by the stored thematic choice. The theme tests therefore change the choice and then
 * look at which set is active.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "frame/services/AllServices.h"
#include "frame/services/SaveService.h"
#include "frame/services/ThematicMode.h"
#include "frame/services/ThemeService.h"
#include "TestPrefs.h"

using namespace frame;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    FrameFixture fixture;
};

TEST_F(ServicesTest, RegistryIsEmptyUntilRegisteredAndLastRegistrationWins) {
    auto& all = AllServices::Container();
    EXPECT_FALSE(all.Single<ISaveService>());
    auto first = std::make_shared<SaveService>();
    auto second = std::make_shared<SaveService>();
    all.RegisterSingle<ISaveService>(first);
    EXPECT_EQ(all.Single<ISaveService>(), first);
    EXPECT_EQ(all.Single<ISaveService>(), first);
    all.RegisterSingle<ISaveService>(second);
    EXPECT_EQ(all.Single<ISaveService>(), second);
    engine::Engine::Reset();
    // Resetting the engine also empties the registry, so services do not leak from one test into
    // the next.
    EXPECT_FALSE(all.Single<ISaveService>());
}

TEST_F(ServicesTest, SaveSetsAreSeparateAndCollectionsAreShared) {
    SaveService saves;
    EXPECT_TRUE(saves.Get<bool>("missing", true));
    saves.Set<int>("n", 3);
    EXPECT_EQ(saves.Get<int>("n", 0), 3);
    saves.LoadAlternativeSaves();
    EXPECT_FALSE(saves.IsDefaultSaveActive());
    // The alternative set has no "n", so the default 0 comes back; the 3 waits in the default set.
    EXPECT_EQ(saves.Get<int>("n", 0), 0);
    saves.LoadDefaultSaves();
    EXPECT_EQ(saves.Get<int>("n", 0), 3);

    auto table = std::make_shared<std::map<int, int>>();
    // The shared pointer is stored, not a copy of the map: the entry added after Set is found
    // through Get.
    saves.Set("table", table);
    (*table)[7] = 1;
    auto back = saves.Get<std::shared_ptr<std::map<int, int>>>("table", nullptr);
    EXPECT_EQ(back->at(7), 1);
    // "n" holds an int; reading it as another type throws instead of converting.
    EXPECT_THROW(saves.Get<float>("n", 0.0f), SaveTypeError);
}

TEST_F(ServicesTest, ThemeServiceFollowsTheStoredChoiceAndTheToggle) {
    struct Case { int stored; bool defaultActive; };
    // No choice (-1) and a choice of 0 both keep the default set; only 1 switches.
    for (Case c : {Case{-1, true}, Case{0, true}, Case{1, false}}) {
        if (c.stored == 1) ThematicMode::EnableThematicMode();
        else if (c.stored == 0) ThematicMode::DisableThematicMode();
        else ThematicMode::DeleteChoice();
        auto saves = std::make_shared<SaveService>();
        ThemeService theme(saves);
        EXPECT_EQ(saves->IsDefaultSaveActive(), c.defaultActive) << c.stored;
        EXPECT_EQ(theme.IsHalloweenOn(), c.stored == 1);
        EXPECT_EQ(ThematicMode::HasChoice(), c.stored != -1);
    }

    auto saves = std::make_shared<SaveService>();
    ThemeService theme(saves);  // choice is 1 from the last case
    // Goes into the alternative set, so it reads as 0 once the default set is active and as 5
    // after switching back.
    saves->Set<int>("k", 5);
    ThematicMode::DisableThematicMode();
    ThemeService::ThematicToggleSwitched().Invoke();
    EXPECT_TRUE(saves->IsDefaultSaveActive());
    EXPECT_EQ(saves->Get<int>("k", 0), 0);
    ThematicMode::EnableThematicMode();
    ThemeService::ThematicToggleSwitched().Invoke();
    EXPECT_EQ(saves->Get<int>("k", 0), 5);

    // A choice stored without the toggle's event (the offer popup) switches the set too.
    ThematicMode::SaveChoice(false);
    // No event is invoked here, so the switch must come from storing the choice.
    EXPECT_TRUE(saves->IsDefaultSaveActive());
}

}  // namespace
