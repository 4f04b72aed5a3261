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
}

}  // namespace
