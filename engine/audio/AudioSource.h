#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace engine {

enum class Rolloff { Logarithmic, Linear };

// 3D settings; stored and read back, the mix itself is flat.
struct SpatialSettings {
    float blend = 0;  // 0 flat, 1 fully positioned
    float minDistance = 1;
    float maxDistance = 500;
    Rolloff rolloff = Rolloff::Logarithmic;
    float doppler = 1;
    float reverbMix = 1;
};

// Plays clips on its object. Play starts the source's clip (from the start, also when it is
// already playing); PlayOneShot lays a clip over whatever plays, without touching it. Stop,
// Pause and UnPause act on everything the source plays. Disabling the source, deactivating
// its object or destroying it stops its sounds.
class AudioSource : public Component {
    ENGINE_REFLECT(AudioSource);

public:
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1; tween-friendly
    float Pitch() const { return pitch_; }
    // Playback speed: time runs pitch times as fast (negative counts as 0).
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    int Priority() const { return priority_; }
    void SetPriority(int priority);  // 0 highest .. 256 lowest
    bool PlayOnEnable() const { return playOnEnable_; }
    void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
    SpatialSettings& Spatial() { return spatial_; }
    const SpatialSettings& Spatial() const { return spatial_; }
    const AudioMixerGroup& OutputGroup() const { return output_; }
    void SetOutputGroup(AudioMixerGroup group) { output_ = std::move(group); }

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // True from Play or PlayOneShot until every sound of the source has ended; false while paused.
    bool IsPlaying() const;
    // Seconds into the source's clip; 0 when it does not play.
    float Time() const;
    void SetTime(float seconds);
    // Linear gain the source's sounds play at: volume, mute and the output group's chain.
    float Gain() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The clip as authored: an asset path.
    AssetRef<AudioClip> ClipAsset() const;
    void SetClipAsset(AssetRef<AudioClip> clip);

    bool CanPlay() const;
    void Prune() const;
    void StopAll();

    std::shared_ptr<AudioClip> clip_;
    AudioMixerGroup output_;
    SpatialSettings spatial_;
    float volume_ = 1;
    float pitch_ = 1;
    int priority_ = 128;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnEnable_ = false;
    int main_ = 0;                      // voice of the source's clip, 0 when none
    mutable std::vector<int> oneShots_;  // voices laid over it
};

// Routes every source under root, inactive ones included, to group. Returns how many.
int RouteSources(Object root, const AudioMixerGroup& group);

}  // namespace engine
