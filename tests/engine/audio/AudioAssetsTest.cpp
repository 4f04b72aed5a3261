/*
 * Checks that clips, mixers and the groups and snapshots inside a mixer can be fetched through
 * Assets::Load, and how bad references fail. A part of a mixer is addressed as the mixer's path, a
 * '#' and the part's name.
 */
#include <gtest/gtest.h>

#include "AudioTesting.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"

using namespace engine;

namespace {

using AudioAssetsTest = test::AudioTest;

TEST_F(AudioAssetsTest, ClipsAndMixerPartsLoadThroughTheRegistry) {
    auto clip = Assets::Load<AudioClip>("audio/samples/tone-ogg");
    ASSERT_TRUE(clip);
    // Equal pointers mean both loaders share one cached clip, so state is not split between two
    // copies.
    EXPECT_EQ(clip, AudioClip::Load("samples/tone-ogg")) << "one clip whichever way it is loaded";
    EXPECT_EQ(Assets::Load<AudioClip>("samples/tone-ogg"), clip) << "the audio folder may be left out";
    EXPECT_TRUE(Assets::Exists<AudioClip>("audio/samples/tone-wav"));
    EXPECT_FALSE(Assets::Exists<AudioClip>("audio/samples/none"));

    auto mixer = Assets::Load<AudioMixer>("audio/mixers/main");
    ASSERT_TRUE(mixer);
    auto music = Assets::Load<AudioMixerGroup>("audio/mixers/main#Music");
    ASSERT_TRUE(music);
    EXPECT_EQ(*music, mixer->FindGroup("Music"));
    auto menu = Assets::Load<AudioMixerSnapshot>("audio/mixers/main#Menu");
    ASSERT_TRUE(menu);
    // A transition time of 0 applies the snapshot at once, so the exposed value can be read
    // without running a frame.
    menu->TransitionTo(0);
    float db = 0;
    mixer->GetFloat("MusicVolume", db);
    EXPECT_FLOAT_EQ(db, mixer->GroupDecibels(*music));
}

TEST_F(AudioAssetsTest, BadReferencesAreNoneAndLogged) {
    LogCapture log;
    EXPECT_TRUE(Assets::Load<AudioClip>("audio/sounds/none")->IsStandIn()) << "a missing clip still plays";
    // Refused because the path names a whole mixer and lacks the '#' part.
    EXPECT_FALSE(Assets::Load<AudioMixerGroup>("audio/mixers/main"));
    EXPECT_FALSE(Assets::Load<AudioMixerGroup>("audio/mixers/main#Nothing"));
    EXPECT_FALSE(Assets::Load<AudioMixerSnapshot>("audio/mixers/absent#Menu"));
    EXPECT_TRUE(log.ContainsPart("mixer#name"));
    EXPECT_TRUE(log.ContainsPart("no group 'Nothing'"));
    EXPECT_TRUE(log.ContainsPart("'mixers/absent' not found"));
}

}  // namespace
