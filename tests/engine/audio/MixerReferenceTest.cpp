#include <gtest/gtest.h>

#include "AudioTesting.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Assets.h"

using namespace engine;

namespace {

using MixerReferenceTest = test::AudioTest;

// Authored references to a mixer's groups and snapshots resolve when the mixer has them, so
// scenes can name "audio/mixers/main#Menu" in a field.
TEST_F(MixerReferenceTest, ReferencesToMixerPartsExistOnlyWhenTheMixerHasThem) {
    EXPECT_TRUE(Assets::Exists<AudioMixerSnapshot>("audio/mixers/main#Menu"));
    EXPECT_TRUE(Assets::Exists<AudioMixerSnapshot>("mixers/main#Default"));
    EXPECT_TRUE(Assets::Exists<AudioMixerGroup>("audio/mixers/main#Music"));
    EXPECT_FALSE(Assets::Exists<AudioMixerSnapshot>("audio/mixers/main#Music")) << "a group, not a snapshot";
    EXPECT_FALSE(Assets::Exists<AudioMixerGroup>("audio/mixers/main#Menu")) << "a snapshot, not a group";
    EXPECT_FALSE(Assets::Exists<AudioMixerSnapshot>("audio/mixers/none#Menu"));
    EXPECT_FALSE(Assets::Exists<AudioMixerSnapshot>("audio/mixers/main"));
}

}  // namespace
