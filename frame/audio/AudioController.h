#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frame/audio/AudioPresenter.h"
#include "frame/audio/IAudioController.h"
#include "frame/audio/IAudioPlayer.h"
#include "frame/audio/IMusicPlayer.h"
#include "frame/audio/SavableValue.h"

namespace frame {

// The game's own pool of sound sources on the kept object "AUDIO". Every play call hands out
// a new audio code under which the source can be stopped, paused, moved or queried; the two
// saved switches and volumes apply to everything it plays.
class AudioController : public IAudioController, public IAudioPlayer, public IMusicPlayer {
public:
    static constexpr const char* kObjectName = "AUDIO";

    struct AudioSourceData {
        engine::Ref<engine::AudioSource> Source;
        int AudioCode = 0;
        bool IsMusic = false;
        bool Is3Dsound = false;
        engine::Vector3 SourceRequestedPos{1, 1, 1};
        float RequestedVolume = 1;
        bool OnPause = false;
        engine::Transform CachedTransform;
    };

    AudioController();

    SavableValue<bool> soundEnabled{"SoundManager.Audio.AudioController.soundEnabled", true};
    SavableValue<bool> musicEnabled{"SoundManager.Audio.AudioController.musicEnabled", true};
    SavableValue<float> soundVolume{"SoundManager.Audio.AudioController.soundVolume", 1.0f};
    SavableValue<float> musicVolume{"SoundManager.Audio.AudioController.musicVolume", 1.0f};

    // IAudioController
    void SetSoundEnabled(bool isEnable) override;
    void SetMusicEnabled(bool isEnabled) override;
    void SetSoundVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    bool IsSoundEnabled() const override { return soundEnabled.Value(); }
    bool IsMusicEnabled() const override { return musicEnabled.Value(); }
    float SoundVolume() const override { return soundVolume.Value(); }
    float MusicVolume() const override { return musicVolume.Value(); }
    // Forgets every source and destroys "AUDIO".
    void Dispose() override;

    // IAudioPlayer
    int PlayAudioClip2D(std::shared_ptr<engine::AudioClip> clip, float volumeProportion, bool looped) override;
    int PlayAudioClip3D(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float maxSoundDistance,
                        float volumeProportion, bool looped) override;
    void StopPlayingClip(int audioCode) override;
    bool IsAudioClipCodePlaying(int audioCode) const override;
    void SetAudioListenerToPosition(engine::Vector3 position) override;
    void SetSourcePositionTo(int audioCode, engine::Vector3 destinationPos) override;

    // IMusicPlayer
    int PlayMusicClip(std::shared_ptr<engine::AudioClip> clip, float volumeProportion) override;
    void StopPlayingMusicClip(int audioCode) override;
    void PausePlayingClip(int audioCode) override;
    void ResumeClipIfInPause(int audioCode) override;
    bool IsMusicClipCodePlaying(int audioCode) const override;

    const std::map<int, AudioSourceData>& sourceMedia() const { return sourceMedia_; }
    engine::Ref<AudioPresenter> presenter() const { return presenter_; }
    // The last code handed out in this process, by any pool: codes are never reused, also when
    // a later start-up builds a second pool.
    static int audioCodeIndex();

private:
    // The "AUDIO" object and its presenter, made again when it has gone.
    engine::Ref<AudioPresenter> EnsurePresenter();
    void Sweep();
    int NextCode();
    float EffectiveVolume(const AudioSourceData& data) const;
    // Sets every music (or every other) source to its share of the volume, or to 0.
    void ApplyVolumes(bool music, bool enabled);
    int Register(AudioSourceData data, float volumeProportion);
    static void DestroySource(const AudioSourceData& data);

    std::map<int, AudioSourceData> sourceMedia_;
    engine::Ref<AudioPresenter> presenter_;
};

}  // namespace frame
