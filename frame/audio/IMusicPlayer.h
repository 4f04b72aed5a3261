#pragma once
#include <memory>

namespace engine {
class AudioClip;
}

namespace frame {

// Music of the pool, reached by its audio codes.
class IMusicPlayer {
public:
    virtual ~IMusicPlayer() = default;
    virtual int PlayMusicClip(std::shared_ptr<engine::AudioClip> clip, float volumeProportion) = 0;
    virtual void StopPlayingMusicClip(int audioCode) = 0;
    virtual void PausePlayingClip(int audioCode) = 0;
    virtual void ResumeClipIfInPause(int audioCode) = 0;
    virtual bool IsMusicClipCodePlaying(int audioCode) const = 0;
};

}  // namespace frame
