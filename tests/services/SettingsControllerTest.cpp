/*
 * Checks that the settings page opens in the state the preferences hold, and that a press changes
 * that state, the running services and the stored value together. The fixture fills a
 * ForParentsSettings object, Open builds the page from its template and hands the settings over,
 * and the tests then press the page's own buttons. Preferences and services have to be in place
 * before Open, because the page is compared with them as soon as it is set up. In these buttons
 * the pressed state stands for off, so an EXPECT_TRUE on IsPressedState means that the switch is
 * off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/Sounds.h"
#include "engine/core/Object.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Label.h"
#include "frame/audio/AudioController.h"
#include "frame/audio/BackgroundMusic.h"
#include "frame/services/SaveService.h"
#include "frame/services/ThemeService.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "services/parents/ForParentsSettings.h"
#include "services/parents/SettingsController.h"
#include "ServicesFixture.h"

using namespace services;
using frame::AppPlayerPrefs;
using frame::AppSection;
using frame::AppStorageKey;

namespace {

// The authored settings page, made the way the parents' area makes it.
class SettingsControllerTest : public ServicesTest {
protected:
    // The base goes first, since it resets the engine, wipes the stored preferences and installs
    // the scene data that the template needs. The two rows turned on here are those whose buttons
    // the tests press.
    void SetUp() override {
        ServicesTest::SetUp();
        settings = std::make_shared<ForParentsSettings>();
        settings->HasSFXSwitch = true;
        settings->HasThematicModeToggle = true;
    }
    // Builds a new page on each call, all of them sharing the fixture's settings object. A missing
    // component is reported with EXPECT, because gtest's ASSERT macros return without a value and
    // can't stand in a function that returns one. The caller therefore gets an empty reference and
    // has to check it before use.
    engine::Ref<SettingsController> Open() {
        engine::Object root = engine::Templates::Instantiate("ForParents/Pages/Settings");
        auto page = root.GetComponent<SettingsController>();
        EXPECT_TRUE(page);
        if (page) page->SetUpPage(settings);
        return page;
    }
    // The ASSERT leaves only this helper. On a missing button the press is skipped and the calling
    // test runs on, marked as failed.
    static void Press(const engine::Ref<toolkit::StateButton>& button) {
        ASSERT_TRUE(button);
        button->Press();
    }
    // Preferences are read and written directly in the tests, so the key has to be built by the
    // same function and section as the stored one.
    static std::string Key(AppStorageKey key) { return AppPlayerPrefs::GetKey(AppSection::Core, key); }

    std::shared_ptr<ForParentsSettings> settings;
};

// Compares addresses, not contents: both names must give one event object, or a listener added
// through one would miss what is raised through the other.
TEST_F(SettingsControllerTest, ThemedToggleIsTheThemeServicesEvent) {
    EXPECT_EQ(&SettingsController::OnThematicToggleSwitchedAction(), &frame::ThemeService::ThematicToggleSwitched());
}

// Stored off, each switch opens off; pressed, it comes on, is heard at once and is stored; pressed
// again it goes off the same way.
TEST_F(SettingsControllerTest, MusicAndSoundSwitchesFollowTheStoredVolumes) {
    auto audio = std::make_shared<frame::AudioController>();
    frame::BackgroundMusic::iAudioController = audio;
    // Stored volumes and live sound are both put to off, so that the checks after the first press
    // can only pass if the press changed them.
    engine::Preferences::SetFloat(Key(AppStorageKey::MusicVolume), 0);
    engine::Preferences::SetFloat(Key(AppStorageKey::SfxVolume), 0);
    engine::Sounds::SetMusicVolume(0);
    frame::BackgroundMusic::MuteBackgroundMusic(true);
    auto page = Open();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->_musicSwitcher->IsPressedState());
    EXPECT_TRUE(page->_sfxSwitcher->IsPressedState());

    Press(page->_musicSwitcher);
    EXPECT_FALSE(page->_musicSwitcher->IsPressedState());
    EXPECT_EQ(engine::Sounds::MusicVolume(), 1);
    EXPECT_FALSE(frame::BackgroundMusic::IsBackgroundMusicMuted());
    // The fallback of -1 is a value no switch stores, so a key that was never written can't pass
    // for a stored 0 or 1.
    EXPECT_EQ(engine::Preferences::GetFloat(Key(AppStorageKey::MusicVolume), -1), 1);

    Press(page->_sfxSwitcher);
    EXPECT_EQ(engine::Sounds::SoundVolume(), 1);
    EXPECT_EQ(engine::Sounds::InterfaceVolume(), 1);
    EXPECT_EQ(engine::Preferences::GetFloat(Key(AppStorageKey::SfxVolume), -1), 1);

    Press(page->_musicSwitcher);
    Press(page->_sfxSwitcher);
    EXPECT_EQ(engine::Sounds::MusicVolume(), 0);
    EXPECT_TRUE(frame::BackgroundMusic::IsBackgroundMusicMuted());
    EXPECT_EQ(engine::Preferences::GetFloat(Key(AppStorageKey::MusicVolume), -1), 0);
    EXPECT_EQ(engine::Sounds::SoundVolume(), 0);
    EXPECT_EQ(engine::Sounds::InterfaceVolume(), 0);
    EXPECT_EQ(engine::Preferences::GetFloat(Key(AppStorageKey::SfxVolume), -1), 0);
    // The pointer is static and outlasts the test body, so the controller is taken out here.
    frame::BackgroundMusic::iAudioController.reset();
}

// No choice yet: the toggle opens off. Pressing it stores the choice, tells the theme service
// and the rooms' save set follows at once, both ways.
TEST_F(SettingsControllerTest, ThemedToggleStoresTheChoiceAndTheSaveSetFollows) {
    // The theme service is built on this save set and lives through the test, so it can react when
    // the toggle raises the event.
    auto saves = std::make_shared<frame::SaveService>();
    frame::ThemeService theme(saves);
    ASSERT_TRUE(saves->IsDefaultSaveActive());
    int raised = 0;
    auto token = SettingsController::OnThematicToggleSwitchedAction().Add([&raised] { ++raised; });
    auto page = Open();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->_thematicModeToggle->IsPressedState());

    Press(page->_thematicModeToggle);
    EXPECT_EQ(engine::Preferences::GetInt(Key(AppStorageKey::ThematicMode), -1), 1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(theme.IsHalloweenOn());
    EXPECT_FALSE(saves->IsDefaultSaveActive());

    Press(page->_thematicModeToggle);
    EXPECT_EQ(engine::Preferences::GetInt(Key(AppStorageKey::ThematicMode), -1), 0);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(saves->IsDefaultSaveActive());
    // The listener holds a reference to the local counter, so it has to be gone before the test
    // returns.
    SettingsController::OnThematicToggleSwitchedAction().Remove(token);
}

TEST_F(SettingsControllerTest, ThemedModeOnOpensTheToggleOn) {
    engine::Preferences::SetInt(Key(AppStorageKey::ThematicMode), 1);
    auto page = Open();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->_thematicModeToggle->IsPressedState());
    // No music volume was stored in this test, and the switch opens on: on is the state without a
    // choice, unlike the themed toggle.
    EXPECT_FALSE(page->_musicSwitcher->IsPressedState());
}

TEST_F(SettingsControllerTest, RowsShowAsTheSettingsAskAndTheThemedRowNamesItsSeason) {
    struct Case {
        bool music, sfx, themed, orientation;
        int season;
        const char* label;
    };
    // The cases mix shown and hidden rows so that no two rows agree in all three. Season 0 gives
    // the Halloween name, 1 the Christmas name, and 7 the general one.
    for (const Case& c : {Case{true, false, true, false, 0, "Halloween mode"}, Case{false, true, true, true, 1, "Christmas mode"},
                          Case{true, true, false, false, 7, "Thematic mode"}}) {
        SCOPED_TRACE(c.label);
        settings->HasMusicSwitch = c.music;
        settings->HasSFXSwitch = c.sfx;
        settings->HasThematicModeToggle = c.themed;
        settings->HasOrientationButtons = c.orientation;
        settings->ThematicMode = static_cast<ForParents::ThematicMode>(c.season);
        EXPECT_EQ(settings->GetThematicToggleLabel(), c.label);
        auto page = Open();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->_musicLabel.ActiveSelf(), c.music);
        // The switch's parent is what gets hidden, not the button. ActiveSelf tells an object's
        // own flag, so asking the button would not show it.
        EXPECT_EQ(page->_musicSwitcher->transform().Parent().object().ActiveSelf(), c.music);
        EXPECT_EQ(page->_sfxLabel.ActiveSelf(), c.sfx);
        EXPECT_EQ(page->_sfxSwitcher->transform().Parent().object().ActiveSelf(), c.sfx);
        EXPECT_EQ(page->_orientationLabel.ActiveSelf(), c.orientation);
        EXPECT_EQ(page->_orientationButtons.ActiveSelf(), c.orientation);
        EXPECT_EQ(page->_thematicModeLabel.ActiveSelf(), c.themed);
        EXPECT_EQ(page->_thematicModeToggle->transform().Parent().object().ActiveSelf(), c.themed);
        auto text = page->_thematicModeLabel.transform().GetChild(0).object().GetComponent<engine::Label>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Text(), c.label);
        // The next case instantiates another page on the same settings object, so this one is
        // removed first.
        engine::Object::Destroy(page->object());
    }
}

}  // namespace
