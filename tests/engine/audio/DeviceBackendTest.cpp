/*
 * Runs the audio system on SDL's dummy driver, so clips are decoded and channels handled without
 * making a sound. One test goes through the normal start and ends up silent; the other opens the
 * device backend itself, hands it to the audio system and drives one source plus music through
 * frames of 1/60 s. The voice table is then checked against what should still sound after pausing,
 * looping and destroying.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTesting.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/audio/detail/AudioSystem.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class DeviceBackendTest : public test::AudioTest {
protected:
    // The variable overwrites one already set, and it must be in place before anything starts SDL
    // audio.
    void SetUp() override {
        // Never a real device from a test, whatever the environment says.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::AudioTest::SetUp();
    }
    void TearDown() override {
        Audio::Shutdown();
        test::AudioTest::TearDown();
    }
};

TEST_F(DeviceBackendTest, DummyDriverCountsAsNoDevice) {
    LogCapture log;
    EXPECT_FALSE(Audio::Init(false));
    EXPECT_FALSE(Audio::HasDevice());
    EXPECT_STREQ(Audio::BackendName(), "silent");
    EXPECT_TRUE(log.ContainsPart("no device"));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

// The device backend on SDL's dummy driver: decoding and channel handling run for real.
TEST_F(DeviceBackendTest, MixerBackendDecodesAndMirrorsTheVoiceTable) {
    auto device = detail::OpenDeviceBackend(true);
    if (!device) GTEST_SKIP() << "SDL audio does not start here";
    detail::AudioSystem::UseBackend(std::move(device));
    ASSERT_TRUE(Audio::HasDevice());
    LogCapture log;

    auto source = Object::Create("Radio").AddComponent<AudioSource>();
    source->SetClip(AudioClip::Load("samples/tone-ogg"));
    source->SetLoop(true);
    source->Play();
    auto wav = AudioClip::Load("samples/tone-wav");
    for (int i = 0; i < 40; ++i) source->PlayOneShot(wav, 0.1f);  // past the first 16 channels
    Sounds::PlayMusic(AudioClip::Load("sounds/absent-song"));
    Sounds::PlayInterfaceSound(AudioClip::Tone("beep", 0.05f));

    Engine::RunFrames(3);
    source->Pause();
    source->SetVolume(0.3f);
    Engine::RunFrames(2);
    source->UnPause();
    source->SetLoop(false);
    // The two paused frames do not count: 3 + 40 frames are about 0.717 s, just short of the
    // clip's 0.75 s.
    Engine::RunFrames(40);
    EXPECT_TRUE(source->IsPlaying()) << "the OGG clip's 0.75 s are not over";
    EXPECT_EQ(Audio::VoiceCount(), 2) << "the OGG clip and the looping music";
    source->Play();
    source->SetLoop(true);
    // 50 frames are about 0.83 s, so the clip passes its end once after the restart.
    Engine::RunFrames(50);  // wraps while the device was told to play once
    EXPECT_TRUE(source->IsPlaying());
    Object::Destroy(source->object());
    Engine::RunFrames(1);
    // The source's voice goes with its object, while the music belongs to no object and stays.
    EXPECT_EQ(Audio::VoiceCount(), 1);

    EXPECT_FALSE(log.ContainsPart("cannot")) << "every clip decoded and played";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "only the absent song";
    Audio::Shutdown();
    EXPECT_STREQ(Audio::BackendName(), "silent");
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

}  // namespace
