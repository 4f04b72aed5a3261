/*
 * Tests the static front ends that game code calls instead of the pool: BackgroundMusic for the
 * menu and game melodies, SoundEffect for sounds, voices and music, and RestoreSoundsVolume for
 * stored volumes. BackgroundMusic works only once a controller component has started and taken the
 * pool from AudioManager; from then on its static fields hold the melodies, their codes and the
 * pool, even after the component is gone. SoundEffect needs no component and is handed the pool on
 * each call, keeping lists of codes beside it. The tests compare these recorded codes with what
 * the pool says is playing, since the two can differ.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioTestScenes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/io/Base64.h"
#include "engine/io/Preferences.h"
#include "frame/audio/AudioManager.h"
#include "frame/audio/BackgroundMusic.h"
#include "frame/audio/RestoreSoundsVolume.h"
#include "frame/audio/SoundEffect.h"
#include "frame/storage/AppPlayerPrefs.h"

using namespace frame;
using engine::Object;

namespace {

// The melodies last 3 seconds, 180 frames, far more than a test steps, so a melody that is silent
// here was paused, stopped or muted and did not run out.
class BackgroundMusicTest : public AudioFrameTest {
protected:
    std::shared_ptr<engine::AudioClip> menu_ = engine::AudioClip::Tone("menu-melody", 3.0f);
    std::shared_ptr<engine::AudioClip> game_ = engine::AudioClip::Tone("game-melody", 3.0f);

    // As the start-up scene does: the pool, then the music controller, started a frame later.
    void StartUp() {
        // The pool has to be there before the music controller starts, because the controller
        // takes it over at that moment.
        Object::Create("Start-up").AddComponent<AudioManager>();
        Object::Create("[Background Music Controller]").AddComponent<BackgroundMusic>();
        // The controller starts within this step. Until one has started, the static play, mute and
        // pause calls have no pool to act on.
        harness.Step();
    }
    // Valid only after an AudioManager has been added, since the pointer is dereferenced
    // unchecked.
    AudioController& Pool() { return *AudioManager::audioController; }
    engine::AudioSource& SourceOf(int code) { return *Pool().sourceMedia().at(code).Source; }
    // Counts how often a clip was started, including plays that are over, so a needless restart
    // shows even when the melody sounds the same.
    size_t PlaysOf(const char* clip) {
        size_t n = 0;
        for (const auto& r : engine::Audio::PlayLog()) n += r.clip == clip;
        return n;
    }
};

// A call made too early must not fail and must not be half done: the melody is remembered, but no
// code is recorded, nothing plays, and the mute is neither reported nor passed on to the pool's
// switch.
TEST_F(BackgroundMusicTest, BeforeAnyControllerStartsOnlyTheMelodyFieldsChange) {
    Object::Create("Start-up").AddComponent<AudioManager>();
    BackgroundMusic::PlayMainMenuBackgroundMusic(menu_);
    BackgroundMusic::PlayGameBackgroundMusic(game_);
    BackgroundMusic::MuteBackgroundMusic(true);
    BackgroundMusic::PauseAllBackgroundMusics();
    EXPECT_EQ(BackgroundMusic::menuMelody, menu_);
    EXPECT_EQ(BackgroundMusic::gameMelody, game_);
    EXPECT_EQ(BackgroundMusic::menuBgMusicID, BackgroundMusic::kNone);
    EXPECT_EQ(BackgroundMusic::gameBgMusicID, BackgroundMusic::kNone);
    EXPECT_FALSE(BackgroundMusic::IsBackgroundMusicMuted());
    EXPECT_TRUE(Pool().IsMusicEnabled());
    EXPECT_TRUE(engine::Audio::PlayLog().empty());
}

// The two melodies are treated differently. The game melody only pauses the menu melody, which
// later resumes at its old place, while the menu melody stops the game melody, which then has to
// start anew under a new code.
TEST_F(BackgroundMusicTest, MenuAndGameMelodiesPauseResumeAndRestart) {
    StartUp();
    BackgroundMusic::PlayMainMenuBackgroundMusic(menu_);
    int menu = BackgroundMusic::menuBgMusicID;
    // Six frames put the menu melody at 0.1 s, the place it has to resume from later.
    harness.Step(6);
    BackgroundMusic::PlayMainMenuBackgroundMusic(menu_);
    EXPECT_EQ(BackgroundMusic::menuBgMusicID, menu) << "the same melody again keeps its one source";
    EXPECT_EQ(PlaysOf("menu-melody"), 1u);

    BackgroundMusic::PlayGameBackgroundMusic(game_);
    int game = BackgroundMusic::gameBgMusicID;
    EXPECT_FALSE(Pool().IsMusicClipCodePlaying(menu)) << "the game melody pauses the menu melody";
    EXPECT_TRUE(Pool().sourceMedia().at(menu).OnPause);
    EXPECT_TRUE(Pool().IsMusicClipCodePlaying(game));
    // An empty clip stands for the melody recorded in gameMelody. That one is playing already, so
    // the call changes nothing.
    BackgroundMusic::PlayGameBackgroundMusic(std::shared_ptr<engine::AudioClip>{});
    EXPECT_EQ(BackgroundMusic::gameBgMusicID, game) << "a playing game melody is not started again";

    // The menu melody is paused during these 30 frames. Had it run on, it would be at 0.6 s
    // instead of 0.1 s when it is resumed.
    harness.Step(30);
    BackgroundMusic::PlayMainMenuBackgroundMusic(menu_);
    EXPECT_FALSE(Pool().IsMusicClipCodePlaying(game)) << "the menu melody stops the game melody";
    // A recorded code therefore does not prove that the melody plays; the pool has to be asked.
    EXPECT_EQ(BackgroundMusic::gameBgMusicID, game) << "its code stays recorded";
    EXPECT_TRUE(Pool().IsMusicClipCodePlaying(menu));
    EXPECT_NEAR(SourceOf(menu).Time(), 0.1f, 1e-4f) << "resumed where it paused";

    // The same call as before, but now the game melody is stopped, so it starts again from
    // gameMelody, which makes two entries in the play log.
    BackgroundMusic::PlayGameBackgroundMusic(std::shared_ptr<engine::AudioClip>{});
    EXPECT_NE(BackgroundMusic::gameBgMusicID, game) << "a stopped game melody starts from the beginning";
    EXPECT_EQ(PlaysOf("game-melody"), 2u);

    // A different menu melody replaces the menu source.
    auto other = engine::AudioClip::Tone("other-melody", 3.0f);
    // The old menu source is paused at this point, and paused sources survive sweeps. It has to be
    // stopped explicitly, or it would stay registered with no field holding its code.
    BackgroundMusic::PlayMainMenuBackgroundMusic(other);
    EXPECT_EQ(Pool().sourceMedia().count(menu), 0u);
    EXPECT_EQ(BackgroundMusic::menuMelody, other);
    EXPECT_TRUE(Pool().IsMusicClipCodePlaying(BackgroundMusic::menuBgMusicID));
}

// Muting is the inverse of the pool's music switch, and that switch is stored, so a mute lasts
// beyond the session. Subscribers get the enabled state and not the argument: muting tells them
// false, unmuting true.
TEST_F(BackgroundMusicTest, MuteTurnsTheStoredMusicSwitchOffAndTellsSubscribers) {
    StartUp();
    std::vector<bool> told;
    BackgroundMusic::SoundEndableSwitched.Add([&](bool enabled) { told.push_back(enabled); });
    BackgroundMusic::MuteBackgroundMusic(true);
    EXPECT_TRUE(BackgroundMusic::IsBackgroundMusicMuted());
    EXPECT_FALSE(Pool().IsMusicEnabled());
    EXPECT_EQ(engine::Preferences::GetString("SoundManager.Audio.AudioController.musicEnabled"),
              engine::Base64::Encode(SavableRecord<bool>::Write(false)));
    BackgroundMusic::MuteBackgroundMusic(false);
    EXPECT_FALSE(BackgroundMusic::IsBackgroundMusicMuted());
    EXPECT_EQ(told, (std::vector<bool>{false, true}));

    // SetVolume acts on the music alone. SoundVolume is a setter too, for the volume of sounds.
    BackgroundMusic::SetVolume(0.25f);
    BackgroundMusic::SoundVolume(0.5f);
    EXPECT_EQ(Pool().MusicVolume(), 0.25f);
    EXPECT_EQ(Pool().SoundVolume(), 0.5f);
}

// The mute follows the music volume after clamping, so -0.5 counts as 0 and mutes, while an sfx
// volume of 0 leaves the music on. Cases that mute come before ones that do not, which shows that
// the restore also lifts an earlier mute.
TEST_F(BackgroundMusicTest, TheVolumeRestoreMutesTheMusicOnlyForAStoredZero) {
    StartUp();
    struct Case {
        float music, sfx;
        bool muted;
    };
    // Out of range, as a damaged file may hold: read as 0 to 1.
    for (Case c : {Case{0, 1, true}, Case{1, 0, false}, Case{0.5f, 0.25f, false}, Case{0, 0, true}, Case{-0.5f, 4, true},
                   Case{3, -1, false}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", sfx " << c.sfx);
        AppPlayerPrefs::SetFloat(AppSection::Core, AppStorageKey::MusicVolume, c.music);
        AppPlayerPrefs::SetFloat(AppSection::Core, AppStorageKey::SfxVolume, c.sfx);
        RestoreSoundsVolume();
        EXPECT_EQ(BackgroundMusic::IsBackgroundMusicMuted(), c.muted);
        EXPECT_EQ(engine::Sounds::MusicVolume(), std::clamp(c.music, 0.0f, 1.0f));
        EXPECT_EQ(engine::Sounds::SoundVolume(), std::clamp(c.sfx, 0.0f, 1.0f));
        // There is no stored value of its own for the interface volume; it takes the one for sound
        // effects.
        EXPECT_EQ(engine::Sounds::InterfaceVolume(), std::clamp(c.sfx, 0.0f, 1.0f));
    }
}

// The controller object belongs to the start-up scene; its state is static and carries on.
TEST_F(BackgroundMusicTest, StaticStateOutlivesTheControllerAcrossASceneLoad) {
    // StartUp's objects are created inside this first scene, so loading the next one removes them,
    // as it would in the game.
    ASSERT_TRUE(harness.LoadSceneFromString(SceneWithCamera("Camera", true), "Start"));
    StartUp();
    auto first = BackgroundMusic::_instance;
    ASSERT_TRUE(first);
    BackgroundMusic::PlayMainMenuBackgroundMusic(menu_);
    int menu = BackgroundMusic::menuBgMusicID;

    ASSERT_TRUE(harness.LoadSceneFromString(SceneWithCamera("Camera", true), "MainMenu"));
    harness.Step();
    EXPECT_FALSE(Object::Find("[Background Music Controller]"));
    // _instance is a handle that turns false when its component is destroyed. Code that only needs
    // the pool must therefore check iMusicPlayer, which stays set.
    EXPECT_FALSE(BackgroundMusic::_instance) << "the recorded controller is gone with its scene";
    ASSERT_TRUE(BackgroundMusic::iMusicPlayer);
    EXPECT_TRUE(Pool().IsMusicClipCodePlaying(menu)) << "the melody plays on from the kept AUDIO object";

    // No controller exists now, yet the mute still reaches the source through the pool kept in the
    // static field.
    BackgroundMusic::MuteBackgroundMusic(true);
    EXPECT_TRUE(BackgroundMusic::IsBackgroundMusicMuted());
    EXPECT_EQ(SourceOf(menu).Volume(), 0.0f);

    // A later controller takes the recorded place; the pool it was given stays.
    auto pool = BackgroundMusic::iMusicPlayer;
    Object::Create("[Background Music Controller]").AddComponent<BackgroundMusic>();
    harness.Step();
    EXPECT_TRUE(BackgroundMusic::_instance);
    // The new controller must not replace the pool or the recorded codes; otherwise the melody
    // still playing could no longer be paused or stopped through BackgroundMusic.
    EXPECT_EQ(BackgroundMusic::iMusicPlayer, pool);
    EXPECT_EQ(BackgroundMusic::menuBgMusicID, menu);
}

// Only the pool is set up, without a music controller or a step, because SoundEffect's functions
// get the pool as an argument.
class SoundEffectTest : public AudioFrameTest {
protected:
    void SetUp() override { Object::Create("Start-up").AddComponent<AudioManager>(); }
    std::shared_ptr<AudioController> pool_() { return AudioManager::audioController; }
    std::shared_ptr<engine::AudioClip> long_ = engine::AudioClip::Tone("long", 3.0f);
    std::shared_ptr<engine::AudioClip> other_ = engine::AudioClip::Tone("other", 3.0f);
};

// StopSound takes its code off the list, but StopAllSounds silences the sounds and leaves the list
// as it was. An entry therefore means a sound that was started, not one that is still heard.
TEST_F(SoundEffectTest, SoundsAreListedByCodeAndStoppedByCode) {
    auto pool = pool_();
    int a = SoundEffect::PlaySound(pool, long_, 1, false);
    int b = SoundEffect::PlaySound(pool, long_, 1, true);
    EXPECT_EQ(SoundEffect::allPlayingSoundIds, (std::vector<int>{a, b}));
    SoundEffect::StopSound(pool, a);
    EXPECT_EQ(SoundEffect::allPlayingSoundIds, (std::vector<int>{b}));
    EXPECT_FALSE(pool->IsAudioClipCodePlaying(a));
    SoundEffect::StopAllSounds(pool);
    EXPECT_FALSE(pool->IsAudioClipCodePlaying(b));
    EXPECT_EQ(SoundEffect::allPlayingSoundIds, (std::vector<int>{b})) << "stopping all keeps the list";

    // Codes start at 1, so 0 cannot be confused with a real one.
    EXPECT_EQ(SoundEffect::PlaySound(nullptr, long_, 1, false), 0) << "no pool: nothing plays";
}

// A new voice stops the one before and takes its place in the list, so the list holds one code
// after two calls.
TEST_F(SoundEffectTest, OneVoiceAtATime) {
    auto pool = pool_();
    int first = SoundEffect::PlayVoice(pool, long_, 1, false);
    int second = SoundEffect::PlayVoice(pool, other_, 1, false);
    EXPECT_FALSE(pool->IsAudioClipCodePlaying(first));
    EXPECT_TRUE(pool->IsAudioClipCodePlaying(second));
    EXPECT_EQ(SoundEffect::lastPlayingVoiceId, second);
    EXPECT_EQ(SoundEffect::allPlayingVoiceIds, (std::vector<int>{second}));
}

// A second call for the melody already recorded returns kNone and lets the first play on, so a
// caller must not take kNone for a usable code.
TEST_F(SoundEffectTest, TheSameMusicIsNotStartedTwice) {
    auto pool = pool_();
    int first = SoundEffect::PlayMusic(pool, long_, 1);
    EXPECT_EQ(SoundEffect::PlayMusic(pool, long_, 1), SoundEffect::kNone);
    EXPECT_TRUE(pool->IsMusicClipCodePlaying(first));

    int other = SoundEffect::PlayMusic(pool, other_, 1);
    EXPECT_FALSE(pool->IsMusicClipCodePlaying(first)) << "another melody stops the last one";
    EXPECT_EQ(SoundEffect::lastPlayingMusicName, "other");
    EXPECT_EQ(SoundEffect::allPlayingMusicIds, (std::vector<int>{other}));

    // Stopping also clears the recorded name. If it stayed, the next call for this melody would be
    // refused although nothing plays.
    SoundEffect::StopMusic(pool, other);
    EXPECT_EQ(SoundEffect::lastPlayingMusicName, "");
    int again = SoundEffect::PlayMusic(pool, other_, 1);
    EXPECT_NE(again, SoundEffect::kNone) << "after a stop the same melody plays again";
    EXPECT_TRUE(pool->IsMusicClipCodePlaying(again));

    // Despite the names, the argument is the enabled state: false switches music or sound off.
    // BackgroundMusic::MuteBackgroundMusic takes the opposite, true for muted.
    SoundEffect::MuteMusic(pool, false);
    EXPECT_FALSE(pool->IsMusicEnabled());
    SoundEffect::MuteSound(pool, false);
    EXPECT_FALSE(pool->IsSoundEnabled());
}

}  // namespace
