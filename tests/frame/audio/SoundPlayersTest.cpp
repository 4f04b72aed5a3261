/*
 * Tests the components that carry stored volumes and clips to the engine. SoundManager reads the
 * saved music and sfx volumes when it starts and passes them to the sound library and to a shared
 * mixer. AudioPlayer plays given, random or its own clips through a source on its object, either
 * as a one-shot over what is playing or looped as the source's clip. The play log shows what was
 * started and how, while the source shows which clip and loop flag remain. The last test loads the
 * real asset with the common clips.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <map>

#include "AudioTestScenes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Assets.h"
#include "frame/audio/AudioPlayer.h"
#include "frame/audio/CommonAudioClips.h"
#include "frame/audio/SoundManager.h"
#include "frame/storage/AppPlayerPrefs.h"

using namespace frame;
using engine::Object;

namespace {

// The mixer is a shared asset and keeps its parameters from one manager to the next, so a test
// that depends on a starting level has to set it.
class SoundManagerTest : public AudioFrameTest {
protected:
    std::shared_ptr<engine::AudioMixer> mixer_ = engine::AudioMixer::Load("mixers/main");

    // The start value 999 is no level used here, so a parameter that could not be read also fails
    // the caller's comparison.
    float Decibels(const char* parameter) {
        float db = 999;
        EXPECT_TRUE(mixer_->GetFloat(parameter, db));
        return db;
    }
    void StartSoundManager() {
        auto manager = Object::Create("Sound Manager").AddComponent<SoundManager>();
        // The mixer has to be assigned between adding the component and the step, because the
        // manager applies the settings when it starts in that step. This path names the same asset
        // as the shorter one given to AudioMixer::Load.
        manager->_mixer = engine::AssetRef<engine::AudioMixer>("audio/mixers/main");
        harness.Step();
    }
};

// The mixer follows only the two values the settings page writes; the library takes any value.
TEST_F(SoundManagerTest, StoredSettingsReachTheLibraryAndTheMixerInDecibels) {
    // The library gets each volume clamped to 1, but the mixer gets a level only for full and off:
    // 1 gives 0 dB, 0 gives -80 dB, and 0.5 or 0.3 leaves the parameter alone. The 7 is clamped
    // before that choice, so it counts as full.
    struct Case {
        const char* what;
        float music, sfx;  // negative: nothing stored
        float musicDb, soundDb;
    };
    // Differs from both levels the manager writes, so a parameter it left alone can be told from
    // one it set.
    constexpr float kUntouched = -6;
    const Case cases[] = {
        {"nothing stored", -1, -1, 0, 0},
        {"both on", 1, 1, 0, 0},
        {"both off", 0, 0, -80, -80},
        {"music half, sound off", 0.5f, 0, kUntouched, -80},
        {"music off, sound 0.3", 0, 0.3f, -80, kUntouched},
        {"above one, as a damaged file may hold", 7, 1.5f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the volumes of the case before would still be stored, and a negative number
        // could not mean that nothing is.
        engine::Preferences::DeleteAll();
        if (c.music >= 0) AppPlayerPrefs::SetFloat(AppSection::Core, AppStorageKey::MusicVolume, c.music);
        if (c.sfx >= 0) AppPlayerPrefs::SetFloat(AppSection::Core, AppStorageKey::SfxVolume, c.sfx);
        // Earlier cases have changed the shared mixer, so both parameters go back to the marker
        // before each manager starts.
        ASSERT_TRUE(mixer_->SetFloat(SoundManager::s_musicExposedParameter, kUntouched));
        ASSERT_TRUE(mixer_->SetFloat(SoundManager::s_soundExposedParameter, kUntouched));
        StartSoundManager();
        // A missing entry counts as full volume. No lower limit is needed here, as negative
        // numbers are never stored.
        float music = c.music >= 0 ? std::min(c.music, 1.0f) : 1.0f;
        float sfx = c.sfx >= 0 ? std::min(c.sfx, 1.0f) : 1.0f;
        EXPECT_EQ(engine::Sounds::MusicVolume(), music);
        EXPECT_EQ(engine::Sounds::SoundVolume(), sfx);
        EXPECT_EQ(engine::Sounds::InterfaceVolume(), sfx);
        EXPECT_EQ(Decibels("MusicVolume"), c.musicDb);
        EXPECT_EQ(Decibels("SoundVolume"), c.soundDb);
    }
}

TEST_F(SoundManagerTest, TheMixerIsTheSharedAssetSoLaterScenesHearIt) {
    AppPlayerPrefs::SetFloat(AppSection::Core, AppStorageKey::MusicVolume, 0);
    StartSoundManager();
    auto group = mixer_->FindGroup("Music");
    // Read from the group and not the parameter, which shows that the level takes effect where the
    // music is mixed.
    EXPECT_EQ(mixer_->GroupDecibels(group), -80.0f);
    EXPECT_EQ(engine::AudioMixer::Load("mixers/main"), mixer_);
}

// Three clips are registered as assets with one-letter names, so a play can be recognised by its
// letter. The source is on the object before the player is added, so the player uses it and adds
// none of its own.
class AudioPlayerTest : public AudioFrameTest {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            engine::Assets::Add<engine::AudioClip>(std::string("test/") + name, engine::AudioClip::Tone(name, 0.25f));
        }
        Object toy = Object::Create("Toy");
        source_ = toy.AddComponent<engine::AudioSource>();
        player_ = toy.AddComponent<AudioPlayer>();
    }
    static engine::AssetRef<engine::AudioClip> ClipAt(const char* name) {
        return engine::AssetRef<engine::AudioClip>(std::string("test/") + name);
    }
    // Needs at least one play in the log, as back() on an empty log is undefined.
    const engine::PlayRecord& LastPlay() { return engine::Audio::PlayLog().back(); }

    engine::Ref<AudioPlayer> player_;
    engine::Ref<engine::AudioSource> source_;
};

// The loop argument decides the path. Looping puts the clip on the source and makes it the
// player's own; playing once goes over the source as a one-shot and changes neither, so
// Play(false) afterwards plays "a" and not "b".
TEST_F(AudioPlayerTest, PlaysOnceOverWhatPlaysOrLoopsAsTheSourcesClip) {
    player_->Play(ClipAt("a"), true);
    EXPECT_EQ(source_->Clip()->Name(), "a");
    EXPECT_TRUE(source_->Loop());
    EXPECT_FALSE(LastPlay().oneShot);

    player_->Play(ClipAt("b"), false);
    EXPECT_EQ(LastPlay().clip, "b");
    EXPECT_TRUE(LastPlay().oneShot);
    EXPECT_EQ(source_->Clip()->Name(), "a") << "a one-shot leaves the source's clip";

    player_->Play(false);
    EXPECT_EQ(LastPlay().clip, "a") << "the looped clip became the player's own clip";
    EXPECT_FALSE(LastPlay().loop);

    player_->Stop();
    EXPECT_FALSE(source_->Loop());
    EXPECT_FALSE(source_->IsPlaying());
}

// Five calls without a clip give exactly five log lines, all plain messages and not warnings, and
// the play log stays empty. The wording tells whether the source's clip, the given clip or the
// list was missing.
TEST_F(AudioPlayerTest, MissingClipsAreLoggedAndPlayNothing) {
    engine::LogCapture log;
    // Set to true first, so that the next call visibly changes it although it plays nothing.
    source_->SetLoop(true);
    player_->Play(false);
    EXPECT_FALSE(source_->Loop()) << "the loop flag is set before the clip is checked";
    player_->Play(std::shared_ptr<engine::AudioClip>{}, true);
    player_->Play(engine::AssetRef<engine::AudioClip>{}, false);
    player_->PlayRandom({});
    player_->PlayRandomLoop({});
    EXPECT_EQ(log.Lines().size(), 5u);
    EXPECT_TRUE(log.Contains("=== THERE is NO clip in AudioSource of object: Toy ==="));
    EXPECT_TRUE(log.Contains("=== THERE is NO clip in object: Toy ==="));
    EXPECT_TRUE(log.Contains("=== THERE is NO clips in object: Toy ==="));
    EXPECT_EQ(log.Count(engine::LogLevel::Message), 5);
    EXPECT_TRUE(engine::Audio::PlayLog().empty());
}

TEST_F(AudioPlayerTest, RandomClipsAreUniformAndFollowTheSeed) {
    player_->PlayRandom({ClipAt("c")});
    EXPECT_EQ(LastPlay().clip, "c") << "a list of one always gives that clip";

    const std::vector<engine::AssetRef<engine::AudioClip>> list = {ClipAt("a"), ClipAt("b"), ClipAt("c")};
    // Seeds, draws 300 times and joins the one-letter names into a string, so two sequences can be
    // compared at once and counted letter by letter.
    auto draw = [&](uint64_t seed) {
        engine::Random::Seed(seed);
        std::string picks;
        for (int i = 0; i < 300; ++i) picks += AudioPlayer::GetRandomClip(list)->Name();
        return picks;
    };
    std::string picks = draw(7);
    EXPECT_EQ(draw(7), picks);
    std::map<char, int> counts;
    for (char c : picks) ++counts[c];
    // An even choice gives about 100 of each. The bound of 70 leaves room for chance, and with a
    // fixed seed the result does not vary between runs.
    for (char c : {'a', 'b', 'c'}) EXPECT_GT(counts[c], 70) << c;

    // Seeding again makes the next draw equal to the first one of the sequence, which ties
    // PlayRandom, and PlayRandomLoop after it, to the same generator as GetRandomClip.
    engine::Random::Seed(7);
    player_->PlayRandom(list);
    EXPECT_EQ(LastPlay().clip, std::string(1, picks[0]));
    EXPECT_TRUE(LastPlay().oneShot);
    engine::Random::Seed(7);
    player_->PlayRandomLoop(list);
    EXPECT_EQ(source_->Clip()->Name(), std::string(1, picks[0]));
    EXPECT_TRUE(source_->Loop());
    EXPECT_TRUE(source_->IsPlaying());
}

TEST_F(AudioPlayerTest, APlayerWithoutASourceAddsOneWhenFirstUsed) {
    auto bare = Object::Create("Bare").AddComponent<AudioPlayer>();
    bare->Play(ClipAt("a"), true);
    // One source after Play and still one after Stop: the source that was added is kept and used
    // again.
    auto sources = bare->object().GetComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources[0]->IsPlaying());
    bare->Stop();
    EXPECT_EQ(bare->object().GetComponents<engine::AudioSource>().size(), 1u);
}

// A player authored with its object's source plays the clip authored on the source.
TEST_F(AudioPlayerTest, AnAuthoredPlayerPlaysItsSourcesClip) {
    // The player is listed before the source and has no clip of its own, yet it finds the source
    // and plays that clip at the authored volume of 0.5.
    const std::string scene = R"({"objects": [{"name": "Lamp", "components": [
        {"type": "WendaKolp.Structure.Audio.AudioPlayer"},
        {"type": "Engine.AudioSource", "fields": {"clip": "audio/sounds/interface/click", "volume": 0.5}}]}]})";
    ASSERT_TRUE(harness.LoadSceneFromString(scene, "Lamp"));
    auto player = Object::Find("Lamp").GetComponent<AudioPlayer>();
    ASSERT_TRUE(player->_audioSource) << "taken when the player is created";
    player->Play(false);
    EXPECT_EQ(LastPlay().clip, "click");
    EXPECT_EQ(LastPlay().object, "Lamp");
    EXPECT_EQ(LastPlay().volume, 0.5f);
}

// Works on the real asset and no preferences, so it makes just a harness instead of using the
// fixture.
TEST(CommonAudioClipsTest, TheAuthoredAssetNamesFiveRealClips) {
    engine::Harness harness;
    auto clips = engine::Assets::Load<CommonAudioClips>(CommonAudioClips::kAssetPath);
    ASSERT_TRUE(clips);
    // The list holds pointers to the asset's own references, so a failure can name the path that
    // did not load.
    for (const auto* ref : {&clips->clickClip, &clips->parentalGateNumberClickClip, &clips->parentalGateRightClip,
                            &clips->parentalGateWrongClip, &clips->getClip}) {
        auto clip = ref->Get();
        ASSERT_TRUE(clip) << ref->path;
        EXPECT_FALSE(clip->IsStandIn()) << ref->path;
    }
    EXPECT_EQ(harness.WarningCount(), 0);
}

}  // namespace
