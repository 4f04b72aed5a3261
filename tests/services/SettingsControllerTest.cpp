#include <gtest/gtest.h>

#include <memory>

#include "frame/services/SaveService.h"
#include "frame/services/ThemeService.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "services/parents/SettingsController.h"
#include "ServicesFixture.h"

using namespace services;

namespace {

class SettingsControllerTest : public ServicesTest {};

TEST_F(SettingsControllerTest, ThemedToggleIsTheThemeServicesEvent) {
    EXPECT_EQ(&SettingsController::OnThematicToggleSwitchedAction(), &frame::ThemeService::ThematicToggleSwitched());

    auto saves = std::make_shared<frame::SaveService>();
    frame::ThemeService theme(saves);
    ASSERT_TRUE(saves->IsDefaultSaveActive());
    auto page = engine::Object::Create("Settings").AddComponent<SettingsController>();
    const std::string key = frame::AppPlayerPrefs::GetKey(frame::AppSection::Core, frame::AppStorageKey::ThematicMode);

    // Pressed shows the mode as off.
    page->OnThematicTogglePressed(false);
    EXPECT_EQ(engine::Preferences::GetInt(key, -1), 1);
    EXPECT_FALSE(saves->IsDefaultSaveActive());
    EXPECT_TRUE(theme.IsHalloweenOn());

    page->OnThematicTogglePressed(true);
    EXPECT_EQ(engine::Preferences::GetInt(key, -1), 0);
    EXPECT_TRUE(saves->IsDefaultSaveActive());
}

TEST_F(SettingsControllerTest, ToggleWithoutListenersStillStoresTheChoice) {
    ASSERT_TRUE(SettingsController::OnThematicToggleSwitchedAction().Empty());
    auto page = engine::Object::Create("Settings").AddComponent<SettingsController>();
    page->OnThematicTogglePressed(false);
    const std::string key = frame::AppPlayerPrefs::GetKey(frame::AppSection::Core, frame::AppStorageKey::ThematicMode);
    EXPECT_EQ(engine::Preferences::GetInt(key, -1), 1);
}

}  // namespace
