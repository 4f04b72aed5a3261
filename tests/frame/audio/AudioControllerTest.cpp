/*
 * Drives AudioController, a pool that gives each sound and melody a numeric code and keeps its
 * source under that code in sourceMedia(). A play call drops the sources that have ended and
 * registers the new one; later calls pause, resume, stop or move a source by its code. Switches
 * and volumes are kept in Preferences and so outlast a pool, while the code counter and the AUDIO
 * object are shared between pools. The tests move time with harness.Step(), 60 frames to a second,
 * and take a step before they look for destroyed objects.
 */
#include <gtest/gtest.h>

#include "AudioTestScenes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Preferences.h"
#include "frame/audio/AudioController.h"
#include "frame/audio/AudioManager.h"
#include "frame/audio/SavableValue.h"

using namespace frame;
using engine::Object;
using engine::Preferences;

namespace {

// The keys are written out here instead of being taken from the pool, so a key changed in the pool
// fails these tests rather than silently losing the settings already stored under the old one.
constexpr const char* kSoundEnabledKey = "SoundManager.Audio.AudioController.soundEnabled";
constexpr const char* kMusicEnabledKey = "SoundManager.Audio.AudioController.musicEnabled";
constexpr const char* kSoundVolumeKey = "SoundManager.Audio.AudioController.soundVolume";
constexpr const char* kMusicVolumeKey = "SoundManager.Audio.AudioController.musicVolume";

// Builds the text a preference entry holds: the record's bytes, then Base64. The argument's type
// picks the record, so volumes need the f suffix: Stored(1) or Stored(1.0) would be ambiguous
// between bool and float.
std::string Stored(bool v) { return engine::Base64::Encode(SavableRecord<bool>::Write(v)); }
std::string Stored(float v) { return engine::Base64::Encode(SavableRecord<float>::Write(v)); }

class AudioControllerTest : public AudioFrameTest {
protected:
    std::shared_ptr<engine::AudioClip> quarter_ = engine::AudioClip::Tone("quarter", 0.25f);  // 15 frames
    // Two seconds are 120 frames, longer than any test here steps while the melody plays, so it
    // does not end by itself.
    std::shared_ptr<engine::AudioClip> melody_ = engine::AudioClip::Tone("melody", 2.0f);

    // The code must still be registered; a swept one has no entry to read.
    float VolumeOf(const AudioController& pool, int code) { return pool.sourceMedia().at(code).Source->Volume(); }
    // Sources of 2D sounds are components of AUDIO itself, so this count shows whether a swept
    // source was really destroyed and not just dropped from the map.
    size_t SourcesOnAudio() { return Object::Find("AUDIO").GetComponents<engine::AudioSource>().size(); }
};

// The literal codes need a counter that has given out nothing before this test. Codes 1 to 3 go to
// three kinds of play call, and stopping 1 and 2 does not free them, so the next play gets 4. The
// counter belongs to the process, not the pool: the second pool gets 6 and the first one then goes
// on with 7.
TEST_F(AudioControllerTest, CodesStartAtOneAndAreNeverReusedAcrossPlaysStopsAndPools) {
    AudioController pool;
    EXPECT_EQ(pool.PlayAudioClip2D(quarter_, 1, false), 1);
    EXPECT_EQ(pool.PlayMusicClip(melody_, 1), 2);
    EXPECT_EQ(pool.PlayAudioClip3D(quarter_, {1, 2, 0}, 10, 1, false), 3);

    pool.StopPlayingClip(1);
    pool.StopPlayingMusicClip(2);
    pool.StopPlayingClip(99);  // unknown: nothing
    EXPECT_EQ(pool.PlayAudioClip2D(quarter_, 1, true), 4);
    harness.Step(20);  // the one-shot 3D sound has ended; its code is swept, not handed out again
    EXPECT_EQ(pool.PlayAudioClip2D(quarter_, 1, false), 5);
    EXPECT_EQ(pool.sourceMedia().count(3), 0u);

    // A later start-up builds a new pool; it goes on counting where the process is.
    Object holder = Object::Create("Start-up");
    // Adding the component is enough to set AudioManager::audioController; the pool is used below
    // without a step in between.
    holder.AddComponent<AudioManager>();
    ASSERT_TRUE(AudioManager::audioController);
    EXPECT_EQ(AudioManager::audioController->PlayAudioClip2D(quarter_, 1, false), 6);
    EXPECT_EQ(pool.PlayMusicClip(melody_, 1), 7);
}

TEST_F(AudioControllerTest, FirstStartStoresTheDefaultsAndMakesTheKeptAudioObject) {
    // The capture has to start before the pool is built, because the constructor itself looks for
    // AUDIO and logs that it is not there.
    engine::LogCapture log;
    AudioController pool;
    EXPECT_EQ(Preferences::GetString(kSoundEnabledKey), Stored(true));
    EXPECT_EQ(Preferences::GetString(kMusicEnabledKey), Stored(true));
    EXPECT_EQ(Preferences::GetString(kSoundVolumeKey), Stored(1.0f));
    EXPECT_EQ(Preferences::GetString(kMusicVolumeKey), Stored(1.0f));
    EXPECT_TRUE(log.Contains("AUDIO NOT FOUND"));

    Object audio = Object::Find("AUDIO");
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio.IsKept());
    EXPECT_EQ(pool.presenter(), audio.GetComponent<AudioPresenter>());

    // Without the clear, the first pool's message would still be in the capture and the check on
    // the second pool would fail.
    log.Clear();
    AudioController second;
    EXPECT_FALSE(log.Contains("AUDIO NOT FOUND")) << "an existing AUDIO object is reused";
    EXPECT_EQ(second.presenter(), pool.presenter());
}

// Ending and being swept are two events. The sound is over after 15 frames, yet its entry and
// component stay until another play call, so a registered code does not mean an audible sound;
// IsAudioClipCodePlaying tells the two apart.
TEST_F(AudioControllerTest, AnEndedSoundStaysRegisteredUntilTheNextPlayCall) {
    AudioController pool;
    int code = pool.PlayAudioClip2D(quarter_, 1, false);
    harness.Step(15);
    EXPECT_FALSE(pool.IsAudioClipCodePlaying(code));
    EXPECT_EQ(pool.sourceMedia().count(code), 1u) << "nothing sweeps between play calls";
    EXPECT_EQ(SourcesOnAudio(), 1u);

    // This sound loops, so it is still playing after the step below and cannot be mistaken for one
    // that ended.
    int next = pool.PlayAudioClip2D(quarter_, 1, true);
    EXPECT_EQ(pool.sourceMedia().count(code), 0u);
    // The map entry is gone right after the play call, but the component is counted only after a
    // step, which gives its destruction time to happen. Had it stayed, the count would be 2.
    harness.Step();
    EXPECT_EQ(SourcesOnAudio(), 1u) << "the swept source component is destroyed";
    EXPECT_TRUE(pool.IsAudioClipCodePlaying(next));
    // A code that was never given out is answered with false, not with a failure.
    EXPECT_FALSE(pool.IsAudioClipCodePlaying(12345));

    // A missing clip gets a code and a silent source, which the next play call sweeps.
    int silent = pool.PlayAudioClip2D(nullptr, 1, false);
    EXPECT_FALSE(pool.IsAudioClipCodePlaying(silent));
    pool.PlayAudioClip2D(quarter_, 1, false);
    EXPECT_EQ(pool.sourceMedia().count(silent), 0u);
}

// A paused source is as silent as an ended one, so the sweep has to tell them apart or the melody
// would be lost at the next play call. The time checked at the end is the 6 frames played before
// the pause, 6 / 60 = 0.1 s; the 60 frames spent paused do not count.
TEST_F(AudioControllerTest, PausedMusicSurvivesSweepsAndResumesWhereItStopped) {
    AudioController pool;
    int music = pool.PlayMusicClip(melody_, 1);
    harness.Step(6);
    pool.PausePlayingClip(music);
    // Each round lasts 20 frames, longer than the 15 of the sound, so the second and third play
    // calls have an ended sound to sweep while the music is paused.
    for (int i = 0; i < 3; ++i) {
        pool.PlayAudioClip2D(quarter_, 1, false);
        harness.Step(20);
    }
    ASSERT_EQ(pool.sourceMedia().count(music), 1u);
    EXPECT_FALSE(pool.IsMusicClipCodePlaying(music));
    pool.ResumeClipIfInPause(music);
    EXPECT_TRUE(pool.IsMusicClipCodePlaying(music));
    EXPECT_NEAR(pool.sourceMedia().at(music).Source->Time(), 0.1f, 1e-4f);
    EXPECT_TRUE(pool.sourceMedia().at(music).Source->Loop());
    EXPECT_EQ(pool.sourceMedia().at(music).Source->Priority(), 0);
}

// A source's volume is the share its caller asked for, clamped to 0 to 1, times the stored volume
// of its kind, or 0 while that kind is switched off. A change of a switch or volume reaches the
// sources already registered.
TEST_F(AudioControllerTest, SwitchesAndVolumesGiveEachSourceItsShare) {
    AudioController pool;
    int music = pool.PlayMusicClip(melody_, 0.5f);
    pool.SetSoundEnabled(false);
    int sound = pool.PlayAudioClip2D(melody_, 0.5f, true);
    EXPECT_EQ(VolumeOf(pool, sound), 0.0f) << "a sound started while sound is off is silent";
    EXPECT_EQ(VolumeOf(pool, music), 0.5f) << "music has its own switch";

    pool.SetSoundVolume(0.8f);
    EXPECT_EQ(VolumeOf(pool, sound), 0.0f) << "the volume is stored but sound stays off";
    // Switching on brings in the volume set while sound was off: 0.5 asked times 0.8 stored gives
    // 0.4.
    pool.SetSoundEnabled(true);
    EXPECT_FLOAT_EQ(VolumeOf(pool, sound), 0.4f);

    // Only music is touched: 0.5 asked times 0.5 stored gives 0.25, and the sound keeps its 0.4.
    pool.SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(VolumeOf(pool, music), 0.25f);
    pool.SetMusicEnabled(false);
    EXPECT_EQ(VolumeOf(pool, music), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(pool, sound), 0.4f);
    EXPECT_EQ(Preferences::GetString(kMusicEnabledKey), Stored(false));

    // Requested shares are clamped, and so are the stored volumes.
    int loud = pool.PlayAudioClip2D(melody_, 3.0f, false);
    // The share of 3 counts as 1, so the source gets the stored 0.8 and not 2.4.
    EXPECT_FLOAT_EQ(VolumeOf(pool, loud), 0.8f);
    pool.SetSoundVolume(1.5f);
    EXPECT_EQ(Preferences::GetString(kSoundVolumeKey), Stored(1.0f));
    pool.SetMusicVolume(-2);
    EXPECT_EQ(pool.MusicVolume(), 0.0f);
    EXPECT_EQ(Preferences::GetString(kMusicVolumeKey), Stored(0.0f));
}

// The pool compares before it sets. SavableValue::SetValue stores and notifies even for an equal
// value, so without that comparison both the entry and the counter would change here.
TEST_F(AudioControllerTest, ASwitchSetToWhatItIsStoresNothing) {
    AudioController pool;
    int changes = 0;
    pool.musicEnabled.OnChanged.Add([&] { ++changes; });
    // The marker is written past the pool, and any store would overwrite it. It is no valid
    // record, so the pool must compare with the value it holds in memory and not read the entry
    // again.
    Preferences::SetString(kMusicEnabledKey, "untouched");
    pool.SetMusicEnabled(true);
    EXPECT_EQ(Preferences::GetString(kMusicEnabledKey), "untouched");
    EXPECT_EQ(changes, 0);
    pool.SetMusicEnabled(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Preferences::GetString(kMusicEnabledKey), Stored(false));
}

TEST_F(AudioControllerTest, StoredSettingsAreWhatANewPoolStartsWith) {
    {
        // The block ends this pool before the next one is built, so the two changed settings can
        // reach the next pool only through Preferences. The other two come back as the defaults
        // stored at the first start.
        AudioController pool;
        pool.SetSoundEnabled(false);
        pool.SetMusicVolume(0.25f);
    }
    AudioController next;
    EXPECT_FALSE(next.IsSoundEnabled());
    EXPECT_TRUE(next.IsMusicEnabled());
    EXPECT_EQ(next.MusicVolume(), 0.25f);
    EXPECT_EQ(next.SoundVolume(), 1.0f);
}

// Volumes a damaged or hand-edited file holds outside 0 to 1 are read clamped, so no source is
// ever louder than its caller asked.
TEST_F(AudioControllerTest, StoredVolumesOutsideTheRangeAreReadClamped) {
    // One value above the range, one below and one inside; the last shows that a good volume is
    // not replaced by a limit.
    for (auto [stored, read] : {std::pair{3.0f, 1.0f}, std::pair{-2.0f, 0.0f}, std::pair{0.5f, 0.5f}}) {
        SCOPED_TRACE(stored);
        // SavableValue accepts any finite float, so a stored 3 is a sound record and the clamping
        // is the pool's work. The entries are written before the pool is built, since it reads
        // them when it is constructed.
        Preferences::SetString(kSoundVolumeKey, Stored(stored));
        Preferences::SetString(kMusicVolumeKey, Stored(stored));
        AudioController pool;
        EXPECT_EQ(pool.SoundVolume(), read);
        EXPECT_EQ(pool.MusicVolume(), read);
        int sound = pool.PlayAudioClip2D(quarter_, 1.0f, false);
        int music = pool.PlayMusicClip(melody_, 1.0f);
        EXPECT_EQ(VolumeOf(pool, sound), read);
        EXPECT_EQ(VolumeOf(pool, music), read);
    }
}

TEST_F(AudioControllerTest, ThreeDimensionalSoundsHaveTheirOwnObjectAndMove) {
    AudioController pool;
    // Started after the pool is built, so what the pool logs while making AUDIO is not in the
    // error count below.
    engine::LogCapture log;
    int flat = pool.PlayAudioClip2D(quarter_, 1, true);
    int placed = pool.PlayAudioClip3D(quarter_, {3, 1, 0}, 12, 1, true);
    const auto& data = pool.sourceMedia().at(placed);
    ASSERT_TRUE(data.CachedTransform);
    EXPECT_EQ(data.CachedTransform.Name(), "Audio 3D source");
    EXPECT_EQ(data.CachedTransform.Parent().Name(), "AUDIO");
    EXPECT_EQ(data.CachedTransform.Position(), engine::Vector3(3, 1, 0));
    EXPECT_EQ(data.Source->Spatial().blend, 1.0f);
    EXPECT_EQ(data.Source->Spatial().maxDistance, 12.0f);
    // The pitch of a 3D sound may lie up to a tenth either side of 1, so only the range is
    // checked.
    EXPECT_GE(data.Source->Pitch(), 0.9f);
    EXPECT_LE(data.Source->Pitch(), 1.1f);
    EXPECT_EQ(pool.sourceMedia().at(flat).Source->Spatial().blend, 0.0f);

    pool.SetSourcePositionTo(placed, {-2, 0, 0});
    EXPECT_EQ(data.CachedTransform.Position(), engine::Vector3(-2, 0, 0));
    // A 2D sound has no object of its own to move; the call logs one error and returns normally.
    pool.SetSourcePositionTo(flat, {5, 5, 0});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("try control 2d sound as 3d sound"));

    // The handle is copied out first because data refers into the pool's map and cannot be relied
    // on once the clip is stopped.
    engine::Transform holder = data.CachedTransform;
    pool.StopPlayingClip(placed);
    harness.Step();
    EXPECT_FALSE(holder) << "a stopped 3D sound takes its object with it";
}

// Dispose empties the map at once, and after a step AUDIO and its voices are gone too. The pool
// stays usable, and the counter is not reset: two codes were given before, so the next is 3.
TEST_F(AudioControllerTest, DisposalForgetsEverySourceAndTheAudioObject) {
    AudioController pool;
    pool.PlayAudioClip2D(melody_, 1, true);
    pool.PlayMusicClip(melody_, 1);
    pool.Dispose();
    EXPECT_TRUE(pool.sourceMedia().empty());
    harness.Step();
    EXPECT_FALSE(Object::Find("AUDIO"));
    EXPECT_EQ(engine::Audio::VoiceCount(), 0);

    // Playing on a disposed pool makes the object again instead of failing.
    EXPECT_EQ(pool.PlayAudioClip2D(quarter_, 1, false), 3);
    EXPECT_TRUE(Object::Find("AUDIO"));
}

// The listener is the current scene's main camera's, not the one of the scene the pool was
// built in, whose camera is gone after the next load.
TEST_F(AudioControllerTest, TheListenerFollowsTheMainCameraOfEachLoadedScene) {
    // Camera A must be loaded before the pool is made, as its listener is expected right after
    // AudioManager is added.
    ASSERT_TRUE(harness.LoadSceneFromString(SceneWithCamera("Camera A", true), "A"));
    Object startup = Object::Create("Start-up");
    startup.AddComponent<AudioManager>();
    // This shared pointer keeps the pool alive for the test, whatever the scene loads do to the
    // Start-up object.
    auto pool = AudioManager::audioController;
    auto presenter = pool->presenter();
    EXPECT_EQ(presenter->AudioListener, Object::Find("Camera A").GetComponent<engine::AudioListener>());
    int music = pool->PlayMusicClip(melody_, 1);

    ASSERT_TRUE(harness.LoadSceneFromString(SceneWithCamera("Camera B", true), "B"));
    harness.Step();
    ASSERT_TRUE(presenter) << "the presenter lives on the kept AUDIO object";
    Object cameraB = Object::Find("Camera B");
    EXPECT_EQ(presenter->AudioListener, cameraB.GetComponent<engine::AudioListener>());
    // The listener is moved through its object, so the main camera's own transform takes the new
    // position.
    pool->SetAudioListenerToPosition({4, 2, -10});
    EXPECT_EQ(cameraB.transform().Position(), engine::Vector3(4, 2, -10));
    EXPECT_TRUE(pool->IsMusicClipCodePlaying(music)) << "sources on AUDIO survive the load";

    ASSERT_TRUE(harness.LoadSceneFromString(SceneWithCamera("Camera C", false), "C"));
    EXPECT_FALSE(presenter->AudioListener) << "a camera without a listener gives none";
    pool->SetAudioListenerToPosition({1, 1, 1});  // nothing to move, and no failure
}

}  // namespace
