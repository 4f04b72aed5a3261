/*
 * Checks how audio sources start, advance, pause and stop their sounds, and what the play log, the
 * mixer routing and the listener choice report. Sounds advance only as the tests step the engine,
 * so lengths turn into exact frame counts: at 1/60 s a frame, the 0.25 s tone lasts 15 frames and
 * the 0.5 s tone 30. A source plays one clip plus any number of one-shots, each holding a voice,
 * and Audio::VoiceCount shows whether voices are given back.
 */
#include <gtest/gtest.h>

#include "AudioTesting.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Builds on the silent-backend fixture and adds a source factory and two generated tones, so the
// timing tests need no sound files.
class AudioSourceTest : public test::AudioTest {
protected:
    Ref<AudioSource> MakeSource(const char* name = "Speaker") {
        auto source = Object::Create(name).AddComponent<AudioSource>();
        return source;
    }
    // 0.25 s is 15 frames of 1/60 s.
    std::shared_ptr<AudioClip> quarter_ = AudioClip::Tone("quarter", 0.25f);
    // 0.5 s is 30 frames.
    std::shared_ptr<AudioClip> half_ = AudioClip::Tone("half", 0.5f);
};

TEST_F(AudioSourceTest, PlaysForExactlyTheClipLengthInSteppedFrames) {
    auto source = MakeSource();
    source->SetClip(quarter_);
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "playing right after Play, before any frame";
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);

    Engine::RunFrames(6);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.1f, 1e-5f);
    Engine::RunFrames(8);
    EXPECT_TRUE(source->IsPlaying()) << "14 frames are short of 0.25 s";
    Engine::RunFrames(1);
    EXPECT_FALSE(source->IsPlaying()) << "the 15th frame reaches the end";
    // At its natural end the position returns to 0 and the voice is released, so Time cannot tell
    // a finished clip from one that has not started.
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsTimeUntilLoopIsCleared) {
    auto source = MakeSource();
    source->SetClip(quarter_);
    source->SetLoop(true);
    source->Play();
    // Four full rounds of 15 frames and 3 frames into the fifth, which leaves the position at 3/60
    // s.
    Engine::RunFrames(15 * 4 + 3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 3.0f / 60.0f, 1e-4f);

    // Cleared while playing: the clip ends at the end of the current round.
    source->SetLoop(false);
    // With the 3 frames already played this makes 14 of the round's 15. The next single frame ends
    // it.
    Engine::RunFrames(11);
    EXPECT_TRUE(source->IsPlaying());
    Engine::RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipWithoutTouchingIt) {
    auto source = MakeSource();
    source->SetClip(half_);
    source->Play();
    Engine::RunFrames(6);
    source->PlayOneShot(quarter_, 0.5f);
    // The clip has played 6 frames, or 0.1 s, and starting the one-shot does not reset that.
    EXPECT_NEAR(source->Time(), 0.1f, 1e-5f) << "the clip's time goes on";
    EXPECT_EQ(Audio::VoiceCount(), 2);

    // The clip is now at 6 + 15 = 21 of its 30 frames.
    Engine::RunFrames(15);  // the one-shot ends; the clip has 9 frames left
    EXPECT_EQ(Audio::VoiceCount(), 1);
    EXPECT_TRUE(source->IsPlaying());
    Engine::RunFrames(9);
    EXPECT_FALSE(source->IsPlaying());

    // A one-shot alone also counts as playing, and Play does not cut one-shots.
    source->PlayOneShot(half_);
    source->PlayOneShot(half_);
    EXPECT_TRUE(source->IsPlaying());
    source->Play();
    // Two one-shots and the clip: the same sound may overlap itself, and each start takes its own
    // voice.
    EXPECT_EQ(Audio::VoiceCount(), 3);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying()) << "Stop ends one-shots too";
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsTimeAndUnPauseGoesOn) {
    auto source = MakeSource();
    source->SetClip(quarter_);
    source->Play();
    source->PlayOneShot(quarter_);
    // 9 of 15 frames are played, so the clip and the one-shot have 6 left when paused.
    Engine::RunFrames(9);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Eight times the clip's length, long enough to expose any time that leaks through the pause.
    Engine::RunFrames(120);
    EXPECT_NEAR(source->Time(), 0.15f, 1e-5f);
    EXPECT_EQ(Audio::VoiceCount(), 2) << "paused sounds never end";

    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // 5 of the 6 remaining frames. One more ends both sounds and frees their voices.
    Engine::RunFrames(5);
    EXPECT_TRUE(source->IsPlaying());
    Engine::RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsAndPitchScalesTime) {
    auto source = MakeSource();
    source->SetClip(half_);
    source->Play();
    Engine::RunFrames(20);
    source->Play();
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    // Restarting replaces the clip's voice instead of adding a second one.
    EXPECT_EQ(Audio::VoiceCount(), 1);

    source->SetPitch(2.0f);
    // At double pitch a frame covers 2/60 s of clip, so 14 frames reach 28/60 s and the 15th
    // reaches the full 0.5 s.
    Engine::RunFrames(14);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 28.0f / 60.0f, 1e-4f);
    Engine::RunFrames(1);
    EXPECT_FALSE(source->IsPlaying()) << "twice as fast: half a second in 15 frames";
}

TEST_F(AudioSourceTest, TimeFollowsUnscaledTime) {
    auto source = MakeSource();
    source->SetClip(half_);
    source->Play();
    Time::SetTimeScale(0.0f);
    // 12 unscaled frames are 0.2 s, although scaled time stands still.
    Engine::RunFrames(12);
    EXPECT_NEAR(source->Time(), 0.2f, 1e-5f) << "a paused game does not freeze its sounds";
}

TEST_F(AudioSourceTest, SettingAnotherClipStopsTheClipPlaying) {
    auto source = MakeSource();
    source->SetClip(half_);
    source->Play();
    source->SetClip(half_);
    EXPECT_TRUE(source->IsPlaying()) << "the same clip changes nothing";
    source->SetClip(quarter_);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayLogRecordsEachStart) {
    auto source = MakeSource("Radio");
    source->SetClip(half_);
    source->SetVolume(0.5f);
    source->SetLoop(true);
    // Run before Play so that the first entry has a time and frame that are not zero: 3 frames,
    // 0.05 s.
    Engine::RunFrames(3);
    source->Play();
    Engine::RunFrames(2);
    source->PlayOneShot(quarter_, 0.5f);
    source->SetMute(true);
    source->PlayOneShot(quarter_);

    const auto& log = Audio::PlayLog();
    // One entry per start: the clip and two one-shots. Changing the volume, loop or mute adds
    // none.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].clip, "half");
    EXPECT_EQ(log[0].object, "Radio");
    EXPECT_EQ(log[0].source, source->InstanceId());
    EXPECT_EQ(log[0].kind, PlayKind::Source);
    EXPECT_TRUE(log[0].loop);
    EXPECT_FALSE(log[0].oneShot);
    EXPECT_FLOAT_EQ(log[0].volume, 0.5f);
    EXPECT_NEAR(log[0].time, 0.05, 1e-6);
    EXPECT_EQ(log[0].frame, 3);

    EXPECT_EQ(log[1].clip, "quarter");
    EXPECT_TRUE(log[1].oneShot);
    // The source's loop setting applies to its clip and not to its one-shots.
    EXPECT_FALSE(log[1].loop);
    // The source volume times the one-shot's own scale: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(log[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(log[1].gain, 0.25f);
    // 3 frames before Play and 2 after it.
    EXPECT_NEAR(log[1].time, 5.0 / 60.0, 1e-6);

    EXPECT_FLOAT_EQ(log[2].volume, 0.5f) << "the share asked for";
    // Volume and gain part ways here: mute zeroes the gain but leaves the recorded volume at 0.5.
    EXPECT_FLOAT_EQ(log[2].gain, 0.0f) << "what is heard: muted";

    Audio::ClearPlayLog();
    EXPECT_TRUE(Audio::PlayLog().empty());
}

TEST_F(AudioSourceTest, SourceGoneStopsItsSounds) {
    // A way of losing a source, and the frames its sounds may outlast it. A framesUntilGone of 0
    // means they must stop within the call itself, as they do on deactivating or disabling.
    struct Case {
        const char* what;
        void (*act)(Ref<AudioSource>&);
        int framesStillSounding;  // after the act, before the source is gone
        int framesUntilGone;
    };
    const Case cases[] = {
        {"component destroyed", [](Ref<AudioSource>& s) { Object::Destroy(s); }, 0, 1},
        {"object destroyed", [](Ref<AudioSource>& s) { Object::Destroy(s->object()); }, 0, 1},
        {"destroyed after 0.1 s", [](Ref<AudioSource>& s) { Object::Destroy(s->object(), 0.1f); }, 5, 2},
        {"object deactivated", [](Ref<AudioSource>& s) { s->object().SetActive(false); }, 0, 0},
        {"component disabled", [](Ref<AudioSource>& s) { s->SetEnabled(false); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty engine, so the voice counts belong to that case alone.
        Engine::Reset();
        auto source = MakeSource();
        // Far longer than the few frames run here, so a drop in the voice count cannot come from a
        // sound ending by itself.
        source->SetClip(AudioClip::Tone("long", 10.0f));
        source->SetLoop(true);
        source->Play();
        source->PlayOneShot(AudioClip::Tone("long", 10.0f));
        c.act(source);
        Engine::RunFrames(c.framesStillSounding);
        // The looping clip and the one-shot make two voices. Destruction takes effect on a later
        // frame, so both still sound here; the delay of 0.1 s is about 6 frames, hence 5 checked
        // before and 2 after.
        EXPECT_EQ(Audio::VoiceCount(), c.framesUntilGone > 0 ? 2 : 0);
        Engine::RunFrames(c.framesUntilGone);
        EXPECT_EQ(Audio::VoiceCount(), 0);
    }
}

TEST_F(AudioSourceTest, InactiveSourceRefusesToPlayAndPlayOnEnableStarts) {
    auto object = Object::Create("Shelf");
    auto source = object.AddComponent<AudioSource>();
    source->SetClip(quarter_);
    object.SetActive(false);
    LogCapture log;
    source->Play();
    source->PlayOneShot(quarter_);
    EXPECT_FALSE(source->IsPlaying());
    // One warning for each refused start, Play and PlayOneShot.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    // Must be set before the object is activated, since becoming enabled is what starts the clip.
    source->SetPlayOnEnable(true);
    object.SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, GainIsVolumeTimesGroupChainAndRoutingReachesInactiveChildren) {
    auto mixer = AudioMixer::Parse(R"({
        "groups": [{"name": "Master", "volume": -6.0206}, {"name": "Sound"}, {"name": "Steps", "parent": "Sound", "volume": -20}],
        "exposed": {"SoundVolume": "Sound"}})", "test");
    ASSERT_TRUE(mixer);
    auto root = Object::Create("Room");
    auto a = root.AddComponent<AudioSource>();
    auto child = Object::Create("Door", root.transform());
    auto b = child.AddComponent<AudioSource>();
    child.SetActive(false);

    // Both sources are counted, although the child is inactive and would be missed by a search of
    // active objects only.
    EXPECT_EQ(RouteSources(root, mixer->FindGroup("Steps")), 2);
    EXPECT_EQ(b->OutputGroup().Name(), "Steps");
    a->SetVolume(0.8f);
    // Decibels turn into factors of 10^(dB/20): -6.0206 is 0.5 and -20 is 0.1, while "Sound" has
    // no volume and adds nothing. The gain is 0.8 * 0.5 * 0.1 = 0.04.
    EXPECT_NEAR(a->Gain(), 0.8f * 0.5f * 0.1f, 1e-5f);
    mixer->SetFloat("SoundVolume", -80.0f);
    // -80 dB counts as full silence. Plain conversion would leave a factor of 0.0001, which this
    // check would not accept as 0.
    EXPECT_FLOAT_EQ(a->Gain(), 0.0f);
    // Clearing the exposed value returns the group to its own level, as the gain of 0.04 below
    // confirms.
    mixer->ClearFloat("SoundVolume");

    a->SetClip(quarter_);
    a->Play();
    EXPECT_NEAR(Audio::PlayLog().back().gain, 0.04f, 1e-5f);

    mixer.reset();  // a group of a mixer gone routes straight to the output
    EXPECT_FALSE(a->OutputGroup());
    // With no group left only the source's own volume counts. Routing does not keep the mixer
    // alive.
    EXPECT_FLOAT_EQ(a->Gain(), 0.8f);
}

TEST_F(AudioSourceTest, SettingsAreStoredAndClamped) {
    auto source = MakeSource();
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    source->SetPriority(400);
    // Priority is limited to 256 at the top, as volume is to the range 0 to 1.
    EXPECT_EQ(source->Priority(), 256);
    // Spatial() hands out the stored settings by reference, so these writes change the source
    // itself and are not clamped on the way.
    source->Spatial().blend = 1;
    source->Spatial().maxDistance = 12;
    source->Spatial().rolloff = Rolloff::Linear;
    EXPECT_FLOAT_EQ(source->Spatial().maxDistance, 12.0f);
    EXPECT_EQ(source->Spatial().rolloff, Rolloff::Linear);
    source->Play();  // no clip: nothing
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerInUseIsTheLastEnabled) {
    EXPECT_FALSE(AudioListener::Current());
    auto first = Object::Create("Camera").AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Current(), first);
    LogCapture log;
    auto second = Object::Create("Other").AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Current(), second);
    // The warning comes from enabling a second listener while the first is still in use.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    second->SetEnabled(false);
    // The first listener was kept as a fallback and takes over without being enabled again.
    EXPECT_EQ(AudioListener::Current(), first);
    Object::Destroy(first->object());
    // Destruction needs a frame to take effect before the listener is gone.
    Engine::RunFrames(1);
    EXPECT_FALSE(AudioListener::Current());
}

}  // namespace
