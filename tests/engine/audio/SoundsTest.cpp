/*
 * Plays clips that belong to no scene object, as sounds, music or interface sounds, and follows
 * them by the id each play returns. The tests run frames of 1/60 s, then ask by id what still
 * plays, or read the gain from the play log. Ids, global volumes and outputs are shared state that
 * lasts until an engine reset, so the expected ids count from 1 in each test.
 */
#include <gtest/gtest.h>

#include "AudioTesting.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Sounds.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class SoundsTest : public test::AudioTest {
protected:
    std::shared_ptr<AudioClip> click_ = AudioClip::Tone("click", 0.25f);
    std::shared_ptr<AudioClip> song_ = AudioClip::Tone("song", 1.0f);
};

TEST_F(SoundsTest, IdsIncreaseAcrossKindsAndStopIgnoresUnknownIds) {
    int a = Sounds::PlaySound(click_);
    int b = Sounds::PlayMusic(song_);
    int c = Sounds::PlayInterfaceSound(click_);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);

    // Stopping an id twice, or one that was never given out, changes nothing for the other voices.
    Sounds::Stop(a);
    Sounds::Stop(a);
    Sounds::Stop(0);
    Sounds::Stop(-2222);
    Sounds::Stop(99);
    EXPECT_FALSE(Sounds::Find(a));
    EXPECT_TRUE(Sounds::IsPlaying(b));
    EXPECT_TRUE(Sounds::IsPlaying(c));

    // 15 frames are exactly the click's 0.25 s.
    Engine::RunFrames(15);  // the interface click ends by itself
    EXPECT_FALSE(Sounds::Find(c));
    Sounds::Stop(c);
    EXPECT_EQ(Sounds::PlaySound(click_), 4) << "ids are never reused";
}

TEST_F(SoundsTest, FindReportsWhatPlays) {
    Sounds::SetSoundVolume(0.5f);
    int id = Sounds::PlaySound(click_, 0.8f, true);
    // 18 frames are 0.3 s, which is 0.05 s into the second round of the 0.25 s click.
    Engine::RunFrames(18);
    Sounds::Pause(id);
    auto info = Sounds::Find(id);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->id, id);
    EXPECT_EQ(info->kind, PlayKind::Sound);
    EXPECT_EQ(info->clip, click_);
    EXPECT_FLOAT_EQ(info->volume, 0.8f);
    EXPECT_TRUE(info->loop);
    EXPECT_TRUE(info->paused);
    EXPECT_NEAR(info->time, 0.05f, 1e-5f) << "looped once";
    EXPECT_FALSE(Sounds::IsPlaying(id));
    Sounds::Resume(id);
    EXPECT_TRUE(Sounds::IsPlaying(id));

    const auto& record = Audio::PlayLog().back();
    EXPECT_EQ(record.clip, "click");
    EXPECT_EQ(record.kind, PlayKind::Sound);
    EXPECT_TRUE(record.object.empty());
    EXPECT_FLOAT_EQ(record.volume, 0.8f);
    // The record keeps the volume asked for apart from the gain that results: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(record.gain, 0.4f);
}

TEST_F(SoundsTest, MusicIsOneAtATimeAndLoops) {
    int first = Sounds::PlayMusic(song_);
    // 90 frames are 1.5 s, half a round past the end of the 1 s song.
    Engine::RunFrames(90);
    EXPECT_TRUE(Sounds::IsPlaying(first)) << "music loops";
    int second = Sounds::PlayMusic(song_);
    EXPECT_FALSE(Sounds::Find(first)) << "the same clip again replaces it too";
    EXPECT_EQ(Sounds::CurrentMusic(), second);
    EXPECT_FLOAT_EQ(Sounds::Find(second)->time, 0.0f);
    int sound = Sounds::PlaySound(song_);
    EXPECT_EQ(Sounds::CurrentMusic(), second) << "sounds are not music";

    Sounds::Stop(second);
    EXPECT_EQ(Sounds::CurrentMusic(), 0);
    EXPECT_TRUE(Sounds::IsPlaying(sound));
    // Music played without looping ends after its 15 frames and leaves no current music, just as a
    // stop does.
    int once = Sounds::PlayMusic(click_, 1.0f, false);
    Engine::RunFrames(15);
    EXPECT_FALSE(Sounds::Find(once));
    EXPECT_EQ(Sounds::CurrentMusic(), 0);
}

TEST_F(SoundsTest, GlobalVolumesApplyByKindAndAtOnce) {
    auto mixer = AudioMixer::Parse(R"({"groups": [{"name": "Master"}, {"name": "Sound", "volume": -20}]})", "m");
    Sounds::SetOutput(PlayKind::Interface, mixer->FindGroup("Sound"));
    Sounds::SetMusicVolume(0.5f);
    Sounds::SetSoundVolume(0.25f);
    Sounds::SetInterfaceVolume(2.0f);
    EXPECT_FLOAT_EQ(Sounds::InterfaceVolume(), 1.0f) << "clamped";
    struct Case {
        PlayKind kind;
        float volume, gain;
    };
    // The gain is the play's volume times the volume of its kind times the gain of its output
    // group. For the interface that is 0.5 * 1 * 0.1 = 0.05, with 2 clamped to 1 and -20 dB giving
    // 0.1; the other two kinds have no group set here.
    const Case cases[] = {
        {PlayKind::Music, 0.5f, 0.25f},
        {PlayKind::Sound, 1.0f, 0.25f},
        {PlayKind::Interface, 0.5f, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        EXPECT_NEAR(Sounds::GainOf(c.kind, c.volume), c.gain, 1e-6f);
    }
    Sounds::PlayInterfaceSound(click_, 0.5f);
    EXPECT_NEAR(Audio::PlayLog().back().gain, 0.05f, 1e-6f);
    Sounds::SetSoundVolume(0);
    EXPECT_FLOAT_EQ(Sounds::GainOf(PlayKind::Sound, 1), 0);

    Engine::Reset();
    EXPECT_FLOAT_EQ(Sounds::MusicVolume(), 1);
    EXPECT_FLOAT_EQ(Sounds::SoundVolume(), 1);
    EXPECT_FALSE(Sounds::Output(PlayKind::Interface));
    EXPECT_EQ(Sounds::PlaySound(click_), 1) << "ids start again after a reset";
}

TEST_F(SoundsTest, NoClipPlaysNothingAndIsLogged) {
    LogCapture log;
    EXPECT_EQ(Sounds::PlaySound(nullptr), 0);
    EXPECT_EQ(Sounds::PlayMusic(nullptr), 0);
    EXPECT_EQ(Sounds::PlayInterfaceSound(nullptr), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_EQ(Audio::VoiceCount(), 0);
    // The refused plays returned 0 and used up no id, so the first real one is still 1.
    EXPECT_EQ(Sounds::PlaySound(click_), 1);
}

}  // namespace
