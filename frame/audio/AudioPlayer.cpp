/*
 * Plays clips through the source on the component's own object, in two ways: one-shots sound over
 * whatever is playing, while loops become the source's own clip. Every path that plays goes
 * through Source(), which finds or adds the source on demand, so playing does not depend on
 * OnCreate having found one.
 */
#include "frame/audio/AudioPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(AudioPlayer, "WendaKolp.Structure.Audio.AudioPlayer") {}

void AudioPlayer::OnCreate() { _audioSource = object().GetComponent<engine::AudioSource>(); }

engine::AudioSource& AudioPlayer::Source() {
    // The object is searched again before anything is added, so a source that arrived after
    // OnCreate is used instead of gaining a second one.
    if (!_audioSource) _audioSource = object().GetComponent<engine::AudioSource>();
    if (!_audioSource) _audioSource = object().AddComponent<engine::AudioSource>();
    return *_audioSource;
}

void AudioPlayer::Play(bool loop) {
    auto& source = Source();
    source.SetLoop(loop);
    if (source.Clip()) source.Play();
    else engine::Log::Message("=== THERE is NO clip in AudioSource of object: " + object().Name() + " ===");
}

void AudioPlayer::Play(Clip clip, bool loop) {
    if (!clip) {
        engine::Log::Message("=== THERE is NO clip in object: " + object().Name() + " ===");
        return;
    }
    if (!loop) {
        Source().PlayOneShot(std::move(clip));
        return;
    }
    Source().SetClip(std::move(clip));
    // The clip is now set, so the one-argument overload finds it, sets the loop flag and starts
    // it.
    Play(true);
}

bool AudioPlayer::HasClips(const std::vector<ClipRef>& clips) const {
    if (!clips.empty()) return true;
    engine::Log::Message("=== THERE is NO clips in object: " + object().Name() + " ===");
    return false;
}

void AudioPlayer::PlayRandom(const std::vector<ClipRef>& clips) {
    if (!HasClips(clips)) return;
    Source().PlayOneShot(GetRandomClip(clips));
}

void AudioPlayer::PlayRandomLoop(const std::vector<ClipRef>& clips) {
    if (!HasClips(clips)) return;
    auto& source = Source();
    source.SetLoop(true);
    source.SetClip(GetRandomClip(clips));
    source.Play();
}

void AudioPlayer::Stop() {
    auto& source = Source();
    source.SetLoop(false);
    source.Stop();
}

AudioPlayer::Clip AudioPlayer::GetRandomClip(const std::vector<ClipRef>& clips) {
    if (clips.empty()) return nullptr;
    // The upper bound is left out of the draw: three clips give index 0, 1 or 2.
    return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))].Get();
}

}  // namespace frame
