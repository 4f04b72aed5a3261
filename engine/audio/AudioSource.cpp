/*
 * Plays a component's sounds through voice ids handed out by AudioSystem: one main voice for the
 * source's own clip and a list of one-shot voices laid over it. The volume, pitch, mute, loop and
 * output setters only store values; AudioSystem reads them back from the source each frame, so a
 * change reaches sounding voices at its next advance. An id may outlive its voice, since nothing
 * tells the source that a sound has ended. AudioSystem answers such an id as not playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/detail/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"

namespace engine {

using detail::AudioSystem;

ENGINE_REGISTER(AudioSource, "Engine.AudioSource") {
    t.Property("clip", &AudioSource::ClipAsset, &AudioSource::SetClipAsset);
    t.Property("loop", &AudioSource::Loop, &AudioSource::SetLoop);
    t.Property("volume", &AudioSource::Volume, &AudioSource::SetVolume);
    t.Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch);
    t.Property("mute", &AudioSource::Mute, &AudioSource::SetMute);
    t.Property("priority", &AudioSource::Priority, &AudioSource::SetPriority);
    t.Property("playOnEnable", &AudioSource::PlayOnEnable, &AudioSource::SetPlayOnEnable);
}

AssetRef<AudioClip> AudioSource::ClipAsset() const {
    // Tones made in code have no path to write.
    bool fromPath = clip_ && (!clip_->IsGenerated() || clip_->IsStandIn());
    return fromPath ? AssetRef<AudioClip>("audio/" + clip_->ResourcePath()) : AssetRef<AudioClip>();
}

void AudioSource::SetClipAsset(AssetRef<AudioClip> clip) { SetClip(clip.Get()); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Compares pointers, so setting the current clip again leaves it playing.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // One-shots hold their own clip in their request and play on.
    if (main_) {
        AudioSystem::Stop(main_);
        main_ = 0;
    }
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPriority(int priority) { priority_ = std::clamp(priority, 0, 256); }

bool AudioSource::CanPlay() const {
    if (IsActiveAndEnabled()) return true;
    Log::Warning("Audio source on '" + object().Name() + "' is disabled or inactive and cannot play");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay() || !clip_) return;
    // The old voice must stop before its id is overwritten, or nothing could stop it through this
    // source again.
    if (main_) AudioSystem::Stop(main_);
    detail::VoiceRequest request;
    request.clip = clip_;
    request.source = Ref<AudioSource>(this);
    request.loop = loop_;
    main_ = AudioSystem::Start(std::move(request));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("Audio source on '" + object().Name() + "': a one-shot without a clip");
        return;
    }
    if (!CanPlay()) return;
    // Without this the list would grow with each shot of a source that is never stopped.
    Prune();
    detail::VoiceRequest request;
    request.clip = std::move(clip);
    request.source = Ref<AudioSource>(this);
    request.oneShot = true;
    // Has no upper limit: scale 2 on a source with gain 0.5 plays at 1.0.
    request.volume = std::max(volumeScale, 0.0f);
    if (int id = AudioSystem::Start(std::move(request))) oneShots_.push_back(id);
}

void AudioSource::StopAll() {
    if (main_) AudioSystem::Stop(main_);
    main_ = 0;
    for (int id : oneShots_) AudioSystem::Stop(id);
    oneShots_.clear();
}

void AudioSource::Stop() { StopAll(); }

void AudioSource::Pause() {
    AudioSystem::SetPaused(main_, true);
    for (int id : oneShots_) AudioSystem::SetPaused(id, true);
}

void AudioSource::UnPause() {
    AudioSystem::SetPaused(main_, false);
    for (int id : oneShots_) AudioSystem::SetPaused(id, false);
}

// Const because IsPlaying calls it; the list is mutable for this reason.
void AudioSource::Prune() const {
    std::erase_if(oneShots_, [](int id) { return !AudioSystem::Exists(id); });
}

bool AudioSource::IsPlaying() const {
    if (AudioSystem::IsPlaying(main_)) return true;
    Prune();
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](int id) { return AudioSystem::IsPlaying(id); });
}

float AudioSource::Time() const { return static_cast<float>(AudioSystem::Time(main_)); }

void AudioSource::SetTime(float seconds) { AudioSystem::SetTime(main_, seconds); }

// Muting only silences: the voice keeps advancing and ends on time. Volume 0.5 into a group with
// gain 0.5 gives 0.25.
float AudioSource::Gain() const { return mute_ ? 0.0f : volume_ * output_.Gain(); }

void AudioSource::OnEnable() {
    if (playOnEnable_ && clip_) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroy() { StopAll(); }

int RouteSources(Object root, const AudioMixerGroup& group) {
    auto sources = root.GetComponentsInChildren<AudioSource>(true);
    for (auto& s : sources) s->SetOutputGroup(group);
    return static_cast<int>(sources.size());
}

}  // namespace engine
