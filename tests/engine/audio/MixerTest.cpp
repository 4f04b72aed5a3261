/*
 * Checks decibel conversion and the mixer built from JSON: exposed parameters, snapshots, group
 * gains, rejected documents and loading by name. A level is changed by name or by a snapshot
 * transition that advances with the engine's frames, and it is read back through an exposed
 * parameter or as a group's gain. Levels are in dB from -80 to 20, while gains are linear factors.
 * Transition tests depend on frames of 1/60 s, so 60 frames make a 1 s transition.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTesting.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class MixerTest : public test::AudioTest {
protected:
    // Room comes first and puts both groups at 0 dB, so Sound's own -10 shows only under a
    // snapshot that leaves Sound out, which here is Street.
    std::shared_ptr<AudioMixer> Make() {
        auto mixer = AudioMixer::Parse(R"({
            "groups": [{"name": "Master"}, {"name": "Music"}, {"name": "Sound", "volume": -10}],
            "exposed": {"MusicVolume": "Music", "SoundVolume": "Sound"},
            "snapshots": [
                {"name": "Room", "volumes": {"Music": 0, "Sound": 0}},
                {"name": "Street", "volumes": {"Music": -80}},
                {"name": "Quiet", "volumes": {"Music": -40, "Sound": -20}}]})", "test");
        EXPECT_TRUE(mixer);
        return mixer;
    }
    // The start value 123 lies outside the level range, so a failed read cannot pass for a real
    // level.
    static float Db(const AudioMixer& mixer, const char* parameter) {
        float db = 123;
        EXPECT_TRUE(mixer.GetFloat(parameter, db));
        return db;
    }
};

TEST(Decibels, ConvertToLinearGain) {
    struct Case {
        float db, gain;
    };
    // -80 dB and below is full silence, and NaN counts as silence too. Just above the floor the
    // usual formula holds: -79.9 dB gives 10^(-79.9/20), about 1.0116e-4. At the top, 40 dB is cut
    // to 20 dB and so gives 10, not 100.
    const Case cases[] = {
        {-80, 0},         {-200, 0},          {NAN, 0},           {-79.9f, 1.0116e-4f},
        {-40, 0.01f},     {-20, 0.1f},        {-6.0206f, 0.5f},   {0, 1},
        {6.0206f, 2.0f},  {20, 10},           {40, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        // The tolerance is 0.1 % of the expected gain, plus a tiny fixed part so that an expected
        // 0 has some room as well.
        EXPECT_NEAR(DecibelsToGain(c.db), c.gain, c.gain * 1e-3f + 1e-7f);
    }
    EXPECT_FLOAT_EQ(GainToDecibels(0), -80);
    // A negative gain has no logarithm and ends at the floor, just like 0.
    EXPECT_FLOAT_EQ(GainToDecibels(-1), -80);
    EXPECT_NEAR(GainToDecibels(0.5f), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(GainToDecibels(1), 0);
    // A gain of 1000 would be 60 dB, so this is the upper clamp.
    EXPECT_FLOAT_EQ(GainToDecibels(1000), 20);
}

TEST_F(MixerTest, ExposedParametersSetGetAndClampByName) {
    auto mixer = Make();
    auto music = mixer->FindGroup("Music");
    EXPECT_FLOAT_EQ(Db(*mixer, "MusicVolume"), 0);
    EXPECT_FLOAT_EQ(Db(*mixer, "SoundVolume"), 0) << "the first snapshot is the starting state";

    struct Case {
        float set, stored, gain;
    };
    // The clamp acts when the value is stored, so reading back 35 gives 20 and the gain is 10, not
    // about 56.
    const Case cases[] = {{-80, -80, 0}, {0, 0, 1}, {-20, -20, 0.1f}, {-200, -80, 0}, {35, 20, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_TRUE(mixer->SetFloat("MusicVolume", c.set));
        EXPECT_FLOAT_EQ(Db(*mixer, "MusicVolume"), c.stored);
        EXPECT_NEAR(music.Gain(), c.gain, 1e-5f);
    }

    float untouched = 7;
    EXPECT_FALSE(mixer->SetFloat("Music", -10)) << "a group name is not an exposed parameter";
    EXPECT_FALSE(mixer->GetFloat("musicvolume", untouched)) << "names match exactly";
    EXPECT_FALSE(mixer->ClearFloat("Nothing"));
    EXPECT_FLOAT_EQ(untouched, 7);
    EXPECT_FALSE(mixer->FindGroup("Nothing"));
    // A group that was not found has gain 1, so sound sent through it keeps its level.
    EXPECT_FLOAT_EQ(mixer->FindGroup("Nothing").Gain(), 1);
}

TEST_F(MixerTest, SnapshotTransitionMovesLevelsInSteppedFrames) {
    auto mixer = Make();
    mixer->FindSnapshot("Quiet").TransitionTo(1.0f);
    EXPECT_TRUE(mixer->InTransition());
    EXPECT_FLOAT_EQ(Db(*mixer, "MusicVolume"), 0) << "nothing moves before a frame";

    struct Step {
        int frames;
        float music, sound;
    };
    // Levels move linearly in dB, not in gain. The frame counts add up to 1, 15, 30, 59 and 60, so
    // after 59 frames music is at -40 * 59/60 = -39.3333.
    const Step steps[] = {{1, -40.0f / 60, -20.0f / 60}, {14, -10, -5}, {15, -20, -10}, {29, -39.3333f, -19.6667f}, {1, -40, -20}};
    int at = 0;
    for (const auto& s : steps) {
        Engine::RunFrames(s.frames);
        at += s.frames;
        SCOPED_TRACE(at);
        EXPECT_NEAR(Db(*mixer, "MusicVolume"), s.music, 1e-3f);
        EXPECT_NEAR(Db(*mixer, "SoundVolume"), s.sound, 1e-3f);
    }
    EXPECT_FALSE(mixer->InTransition()) << "done on the 60th frame of a 1 s transition";
    Engine::RunFrames(10);
    EXPECT_NEAR(Db(*mixer, "MusicVolume"), -40, 1e-4f);

    // A new transition starts from where the levels are, also halfway through another.
    mixer->FindSnapshot("Room").TransitionTo(0.5f);
    // 15 of the 30 frames have passed on the way from -40 to 0, which leaves music at -20.
    Engine::RunFrames(15);
    EXPECT_NEAR(Db(*mixer, "MusicVolume"), -20, 1e-3f);
    mixer->FindSnapshot("Street").TransitionTo(0.0f);
    EXPECT_FLOAT_EQ(Db(*mixer, "MusicVolume"), -80) << "0 s applies at once";
    EXPECT_FLOAT_EQ(Db(*mixer, "SoundVolume"), -10) << "a group the snapshot leaves out takes its own volume";
    // Room's transition had 15 frames left, so 30 frames would show it if it were still pulling
    // music towards 0.
    Engine::RunFrames(30);
    EXPECT_FLOAT_EQ(Db(*mixer, "MusicVolume"), -80) << "the overtaken transition is gone";
}

TEST_F(MixerTest, ParameterSetByNameIsHeldThroughSnapshotsUntilCleared) {
    auto mixer = Make();
    // Setting a parameter holds the level of its group alone; Sound, which was not set, follows
    // the snapshot to -10 by frame 30.
    mixer->SetFloat("MusicVolume", -80);
    mixer->FindSnapshot("Quiet").TransitionTo(1.0f);
    Engine::RunFrames(30);
    EXPECT_FLOAT_EQ(Db(*mixer, "MusicVolume"), -80) << "muted music stays muted";
    EXPECT_NEAR(Db(*mixer, "SoundVolume"), -10, 1e-3f);
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    // The snapshot level kept moving under the held value, so clearing shows -20, half of the way
    // to -40, and not the 0 dB at which the transition began.
    EXPECT_NEAR(Db(*mixer, "MusicVolume"), -20, 1e-3f) << "back under the snapshots, where they are now";
    Engine::RunFrames(30);
    EXPECT_NEAR(Db(*mixer, "MusicVolume"), -40, 1e-3f);
}

// A group's gain is its own times that of its parents. Sound and Music name no parent and hang
// under Master, the root: Sound is 0.1 * 0.5 = 0.05, and Steps below it is 0.5 * 0.1 * 0.5 =
// 0.025.
TEST_F(MixerTest, GroupGainMultipliesDownTheTree) {
    auto mixer = AudioMixer::Parse(R"({"groups": [
        {"name": "Master", "volume": -6.0206}, {"name": "Sound", "volume": -20},
        {"name": "Steps", "parent": "Sound", "volume": -6.0206}, {"name": "Music"}]})", "tree");
    ASSERT_TRUE(mixer);
    EXPECT_NEAR(mixer->FindGroup("Master").Gain(), 0.5f, 1e-5f);
    EXPECT_NEAR(mixer->FindGroup("Sound").Gain(), 0.05f, 1e-5f);
    EXPECT_NEAR(mixer->FindGroup("Steps").Gain(), 0.025f, 1e-5f);
    EXPECT_NEAR(mixer->FindGroup("Music").Gain(), 0.5f, 1e-5f);
    EXPECT_EQ(mixer->Root(), mixer->FindGroup("Master"));
    EXPECT_FALSE(mixer->FindSnapshot("Any"));
    mixer->FindSnapshot("Any").TransitionTo(1);  // none: ignored
}

TEST_F(MixerTest, MalformedMixersAreNoneWithOneErrorEach) {
    // In order: text that does not parse, a root that is no object, no groups, an empty name, a
    // repeated name, an unknown parent, a cycle of parents, a volume that is no number, and then
    // exposed parameters and snapshots that name an unknown group or give a level that is no
    // number.
    const char* documents[] = {
        "not json",
        "[]",
        R"({"groups": []})",
        R"({"groups": [{"name": ""}]})",
        R"({"groups": [{"name": "Master"}, {"name": "Master"}]})",
        R"({"groups": [{"name": "Master"}, {"name": "A", "parent": "Nowhere"}]})",
        R"({"groups": [{"name": "Master"}, {"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})",
        R"({"groups": [{"name": "Master", "volume": "loud"}]})",
        R"({"groups": [{"name": "Master"}], "exposed": {"MusicVolume": "Music"}})",
        R"({"groups": [{"name": "Master"}], "snapshots": [{"name": "S", "volumes": {"Music": 0}}]})",
        R"({"groups": [{"name": "Master"}], "snapshots": [{"name": "S", "volumes": {"Master": "x"}}]})",
    };
    for (const char* doc : documents) {
        SCOPED_TRACE(doc);
        // A fresh capture for each document keeps the count of one error from adding up over the
        // loop.
        LogCapture log;
        EXPECT_FALSE(AudioMixer::Parse(doc, "bad"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsPart("'bad'"));
    }
}

TEST_F(MixerTest, LoadsTheShippedMixerOnceAndForgetsItOnReset) {
    auto mixer = AudioMixer::Load("mixers/main");
    ASSERT_TRUE(mixer);
    // Both loads must give the same mixer object, because a volume set in one scene has to hold in
    // the next.
    EXPECT_EQ(AudioMixer::Load("mixers/main"), mixer);
    for (const char* p : {"MusicVolume", "SoundVolume"}) EXPECT_FLOAT_EQ(Db(*mixer, p), 0) << p;
    for (const char* g : {"Master", "Music", "Sound"}) EXPECT_TRUE(mixer->FindGroup(g)) << g;
    mixer->SetFloat("MusicVolume", -80);
    EXPECT_FLOAT_EQ(Db(*AudioMixer::Load("mixers/main"), "MusicVolume"), -80) << "the same mixer across scenes";

    // Reset drops the loaded mixer along with the level set on it, so the next load starts again
    // at the file's 0 dB.
    Engine::Reset();
    EXPECT_FLOAT_EQ(Db(*AudioMixer::Load("mixers/main"), "MusicVolume"), 0);

    LogCapture log;
    EXPECT_FALSE(AudioMixer::Load("mixers/absent"));
    // A name that climbs out of the asset folders gets the same answer as an absent one: no mixer
    // and one error.
    EXPECT_FALSE(AudioMixer::Load("../../etc/passwd"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
