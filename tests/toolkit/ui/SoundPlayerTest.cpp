/*
 * Checks the timing rules of a click player: a click occupies it for 0.4 seconds, and a callback
 * passed with the click runs when that wait ends. The fixture puts a button and a player on one
 * object, gives the player a sound set with a short tone, and lets a frame pass so both have
 * started. The tests then advance engine time and compare two records, the audio play log for
 * clicks heard and a list of named callbacks with the time each one ran.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Button.h"
#include "toolkit/ui/SoundPlayer.h"
#include "toolkit/ui/UIKitSounds.h"

using engine::Engine;
using toolkit::SoundPlayer;

namespace {

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        engine::Assets::Add<engine::AudioClip>("test/click", engine::AudioClip::Tone("click", 0.1f));
        auto sounds = std::make_shared<toolkit::UIKitSounds>();
        sounds->SetSoundClick(engine::AssetRef<engine::AudioClip>("test/click"));
        object_ = engine::Object::Create("LinkButton");
        button_ = object_.AddComponent<engine::Button>();
        player_ = object_.AddComponent<SoundPlayer>();
        player_->_uiSounds = sounds;
        Engine::Frame();  // Start
        // Anything played while the object was starting is dropped, so each test counts from zero.
        engine::Audio::ClearPlayLog();
    }
    void TearDown() override { Engine::Reset(); }

    static int Clicks() {
        int n = 0;
        for (const auto& play : engine::Audio::PlayLog())
            if (play.clip == "click" && play.kind == engine::PlayKind::Interface) ++n;
        return n;
    }
    // Records the engine time at which a named callback ran.
    std::function<void()> Mark(std::string name) {
        // The callback keeps its own copy of the name but points to the fixture, so it must not
        // run after the fixture is gone.
        return [this, name] { ran_.push_back({name, engine::Time::SinceStart()}); };
    }

    struct Ran {
        std::string name;
        float at;
    };
    engine::Object object_;
    engine::Ref<engine::Button> button_;
    engine::Ref<SoundPlayer> player_;
    std::vector<Ran> ran_;
};

TEST_F(SoundPlayerTest, ASecondCallWhileACallbackWaitsIsIgnoredEntirely) {
    float start = engine::Time::SinceStart();
    player_->PlayClickSound(Mark("A"));
    Engine::RunSeconds(0.1f);
    // This arrives 0.1 s into A's wait of 0.4 s. It adds no click, its callback is lost, and A's
    // time is not pushed back.
    player_->PlayClickSound(Mark("B"));
    Engine::RunSeconds(1.0f);
    EXPECT_EQ(Clicks(), 1);
    ASSERT_EQ(ran_.size(), 1u);
    EXPECT_EQ(ran_[0].name, "A");
    // The tolerance allows for the callback running on a frame rather than at the exact moment.
    EXPECT_NEAR(ran_[0].at - start, 0.4f, 0.02f);
}

TEST_F(SoundPlayerTest, CallsWithoutACallbackNeverBlockAndTheClickDoesNotRestartWhileItRuns) {
    float start = engine::Time::SinceStart();
    player_->PlayClickSound();
    Engine::RunSeconds(0.1f);
    player_->PlayClickSound();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(player_->IsPlaying());

    // Taken at once, and run when the first call's wait ends.
    Engine::RunSeconds(0.2f);
    // Now 0.3 s after the first click. The callback joins the wait already running and is due at
    // 0.4 s, not at 0.7 s as a fresh wait would make it.
    player_->PlayClickSound(Mark("A"));
    EXPECT_TRUE(player_->HasWaitingCallback());
    Engine::RunSeconds(0.5f);
    EXPECT_EQ(Clicks(), 1);
    ASSERT_EQ(ran_.size(), 1u);
    EXPECT_NEAR(ran_[0].at - start, 0.4f, 0.02f);
    EXPECT_FALSE(player_->IsPlaying());

    player_->PlayClickSound();
    EXPECT_EQ(Clicks(), 2) << "a new click once the last one's 0.4 s are over";
}

TEST_F(SoundPlayerTest, TheButtonOnItsObjectClicks) {
    button_->Press();
    // Counted with no frame in between, so the press has to reach the player and sound the click
    // at once.
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(SoundPlayerTest, HidingTheObjectWhileACallbackWaitsDoesNotLockLaterClicksOut) {
    player_->PlayClickSound(Mark("A"));
    // Hiding comes after A's click has sounded, which is why the final count is 2 although A's
    // callback never runs.
    object_.SetActive(false);
    Engine::RunSeconds(0.5f);
    object_.SetActive(true);
    EXPECT_TRUE(ran_.empty()) << "the hidden object's callback is dropped with its wait";
    EXPECT_FALSE(player_->IsPlaying());

    player_->PlayClickSound(Mark("B"));
    Engine::RunSeconds(0.5f);
    ASSERT_EQ(ran_.size(), 1u);
    EXPECT_EQ(ran_[0].name, "B");
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(SoundPlayerTest, WithoutASoundSetTheCallbackStillRuns) {
    // The wait does not depend on a sound being there, so code that continues from the callback is
    // not stuck when no sounds are assigned.
    player_->_uiSounds = nullptr;
    player_->PlayClickSound(Mark("A"));
    Engine::RunSeconds(0.5f);
    EXPECT_EQ(ran_.size(), 1u);
    EXPECT_EQ(Clicks(), 0);
}

}  // namespace
