#pragma once

namespace frame {

// The pool's two switches and two volumes, each kept across runs.
class IAudioController {
public:
    virtual ~IAudioController() = default;
    virtual void SetSoundEnabled(bool isEnable) = 0;
    virtual void SetMusicEnabled(bool isEnabled) = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual bool IsSoundEnabled() const = 0;
    virtual bool IsMusicEnabled() const = 0;
    virtual float SoundVolume() const = 0;
    virtual float MusicVolume() const = 0;
    virtual void Dispose() = 0;
};

}  // namespace frame
