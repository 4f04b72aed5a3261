#include <gtest/gtest.h>

#include "AudioTesting.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/ClipFile.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

using ClipTest = test::AudioTest;

TEST_F(ClipTest, ShippedWavAndOggKnowTheirLength) {
    struct Case {
        const char* path;
        const char* name;
        float length;
        int frequency, channels;
    };
    // A path may leave out its extension. The name drops folder and extension either way, while
    // ResourcePath keeps the path as it was asked for.
    const Case cases[] = {
        {"samples/tone-wav", "tone-wav", 0.5f, 22050, 1},
        {"samples/tone-ogg", "tone-ogg", 0.75f, 44100, 2},
        {"samples/tone-ogg.ogg", "tone-ogg", 0.75f, 44100, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = AudioClip::Load(c.path);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->IsStandIn());
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->ResourcePath(), c.path);
        EXPECT_NEAR(clip->Length(), c.length, 1e-6f);
        EXPECT_EQ(clip->Frequency(), c.frequency);
        EXPECT_EQ(clip->Channels(), c.channels);
    }
}

TEST_F(ClipTest, WavLengthComesFromTheDataOfAnyLayout) {
    test::TempAssets assets;
    struct Case {
        const char* name;
        int frequency, channels, bits;
        int64_t frames;
    };
    const Case cases[] = {
        {"mono8", 8000, 1, 8, 8000},
        {"stereo16", 44100, 2, 16, 11025},
        {"mono24", 48000, 1, 24, 12000},
        {"empty", 22050, 1, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        assets.Write(std::string(c.name) + ".wav", test::SilentWav(c.frequency, c.channels, c.bits, c.frames));
        auto clip = AudioClip::Load(c.name);
        EXPECT_FALSE(clip->IsStandIn());
        EXPECT_EQ(clip->Frames(), c.frames);
        EXPECT_NEAR(clip->Length(), static_cast<double>(c.frames) / c.frequency, 1e-6);
    }
    // A data chunk that claims more than the file holds counts what is there.
    auto cut = test::SilentWav(1000, 1, 16, 1000);
    // 1000 mono frames of 16 bits are 2000 bytes. Dropping 1000 leaves 500 whole frames, while the
    // header still claims 1000.
    cut.resize(cut.size() - 1000);
    assets.Write("cut.wav", cut);
    EXPECT_EQ(AudioClip::Load("cut")->Frames(), 500);
}

TEST_F(ClipTest, HeadersThatCannotBeReadAreRefused) {
    auto wav = test::SilentWav(22050, 1, 16, 100);
    // The first 36 bytes are the RIFF header and the fmt chunk, so the copy ends just before the
    // data chunk.
    std::vector<uint8_t> noData(wav.begin(), wav.begin() + 36);
    auto noRate = wav;
    // Bytes 24 to 27 hold the sample rate. At 0 no length could be worked out, as it would mean
    // dividing by zero.
    noRate[24] = noRate[25] = noRate[26] = noRate[27] = 0;
    std::vector<uint8_t> ogg(test::SilentWav(1, 1, 8, 0));
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"riff without wave", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"no data chunk", noData},
        {"zero rate", noRate},
        {"bare ogg magic", {'O', 'g', 'g', 'S'}},
        {"mp3", {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(detail::ReadClipFormat(bytes));
    }
}

TEST_F(ClipTest, MissingClipIsAStandInOfFixedLengthLoggedOnce) {
    LogCapture log;
    auto clip = AudioClip::Load("sounds/nowhere");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->IsStandIn());
    EXPECT_EQ(clip->Name(), "nowhere");
    EXPECT_FLOAT_EQ(clip->Length(), AudioClip::kStandInLength);
    EXPECT_FLOAT_EQ(AudioClip::kStandInLength, 0.25f);
    EXPECT_EQ(AudioClip::Load("sounds/nowhere"), clip);
    // Drops the test's reference so that the next load has to make the clip again.
    clip.reset();
    AudioClip::Load("sounds/nowhere");  // loaded anew, still not reported again
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsPart("sounds/nowhere"));

    // It plays like any clip: for its 15 frames.
    auto source = Object::Create("Door").AddComponent<AudioSource>();
    source->SetClip(AudioClip::Load("sounds/nowhere"));
    source->Play();
    Engine::RunFrames(14);
    EXPECT_TRUE(source->IsPlaying());
    Engine::RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());

    log.Clear();
    // The set of paths already reported is engine state, so a reset clears it and the same path
    // warns once more.
    Engine::Reset();
    AudioClip::Load("sounds/nowhere");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "a reset starts the reports afresh";
}

TEST_F(ClipTest, UnreadableOrOutsideFilesAreStandInsToo) {
    test::TempAssets assets;
    assets.WriteText("broken.wav", "not a sound");
    LogCapture log;
    for (const char* path : {"broken", "../outside", "/etc/hostname"}) {
        SCOPED_TRACE(path);
        auto clip = AudioClip::Load(path);
        EXPECT_TRUE(clip->IsStandIn());
        EXPECT_FLOAT_EQ(clip->Length(), AudioClip::kStandInLength);
    }
    // One warning for each path, since they are reported separately.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.ContainsPart("cannot be read"));
}

TEST_F(ClipTest, GeneratedToneHasTheLengthAsked) {
    auto tone = AudioClip::Tone("beep", 0.1f, 880);
    EXPECT_TRUE(tone->IsGenerated());
    EXPECT_FALSE(tone->IsStandIn());
    EXPECT_FLOAT_EQ(tone->Length(), 0.1f);
    // 0.1 s at 22050 frames a second.
    EXPECT_EQ(tone->Frames(), 2205);
    // Round trip: samples are made, wrapped as a WAV and read back, so the writer and the header
    // reader have to agree on the frame count.
    auto samples = detail::ToneSamples(tone->Frames(), tone->Frequency(), 880);
    auto wav = detail::MakeWav(samples, tone->Frequency());
    auto format = detail::ReadClipFormat(wav);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->frames, 2205);
    EXPECT_EQ(samples.front(), 0) << "faded in, so it does not click";
}

}  // namespace
