/*
 * Runs the language menu component through one scenario: it fills a dropdown with the enabled
 * languages, changes the language when a value is chosen, stays the one in use when a second menu
 * appears, and lets go of its dropdown when destroyed. The helpers put dropdown and menu on
 * separate objects, and a frame is run after each change to the objects before the outcome is
 * checked. The steps build on one another through the shared instance and the current language, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../TestPrefs.h"
#include "engine/core/Object.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/language/ChangeLanguage.h"

using engine::Localization;
using engine::Object;
using frame::ChangeLanguage;

namespace {

class ChangeLanguageTest : public ::testing::Test {
protected:
    // A dropdown with its caption, on an object of its own so it can outlive the menu.
    static engine::Ref<engine::Dropdown> AddDropdown(const char* name) {
        auto object = Object::Create(name);
        object.AddComponent<engine::RectTransform>();
        auto dropdown = object.AddComponent<engine::Dropdown>();
        auto caption = Object::Create("Caption", object.transform());
        caption.AddComponent<engine::RectTransform>();
        dropdown->SetCaption(caption.AddComponent<engine::Label>());
        // This one option shows whether a menu has touched the list: the first dropdown has to
        // lose it, the second has to keep it.
        dropdown->AddOptions({"Option A"});
        return dropdown;
    }

    static engine::Ref<ChangeLanguage> AddMenu(const char* name, engine::Ref<engine::Dropdown> dropdown) {
        auto menu = Object::Create(name).AddComponent<ChangeLanguage>();
        // Both fields are filled in before a frame runs, so the menu has its dropdown and label
        // when the test steps the engine.
        menu->_dropdown = dropdown;
        menu->_label = dropdown->Caption();
        return menu;
    }

    static std::vector<std::string> Texts(const engine::Dropdown& dropdown) {
        std::vector<std::string> texts;
        for (const auto& option : dropdown.Options()) texts.push_back(option.text);
        return texts;
    }

    FrameFixture fixture;
};

TEST_F(ChangeLanguageTest, ListsTheEnabledLanguagesAndSwitchesToTheChosenOne) {
    auto dropdown = AddDropdown("Dropdown");
    auto menu = AddMenu("Language Menu", dropdown);
    engine::Engine::Frame();

    auto names = Localization::LanguageNames();
    EXPECT_EQ(Texts(*dropdown), names);
    EXPECT_TRUE(menu->object().IsKept());
    EXPECT_EQ(ChangeLanguage::_instance, menu);
    auto russian = std::find(names.begin(), names.end(), "Russian");
    ASSERT_NE(russian, names.end());
    // The two lists were just compared as equal, so a position in the names is also the option's
    // index.
    dropdown->SetValue(static_cast<int>(russian - names.begin()));
    EXPECT_EQ(Localization::Current(), "Russian");

    // A second menu leaves; the first stays the one in use.
    auto otherDropdown = AddDropdown("Other Dropdown");
    auto second = AddMenu("Second Menu", otherDropdown);
    engine::Engine::Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(ChangeLanguage::_instance, menu);
    EXPECT_EQ(Texts(*otherDropdown), std::vector<std::string>{"Option A"});

    // Gone, the menu no longer listens to a dropdown that outlives it.
    Object::Destroy(menu->object());
    engine::Engine::Frame();
    EXPECT_EQ(dropdown->OnValueChanged().ListenerCount(), 0u);
    dropdown->SetValue(0);
    EXPECT_EQ(Localization::Current(), "Russian");
}

}  // namespace
