/*
 * Lets callers play sounds without knowing the pool behind them: a play call returns an int code,
 * and the calls that stop, query or move that sound take it back.
 */
#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace engine {
// The forward declaration is enough, as clips are only passed by shared_ptr.
class AudioClip;
}

namespace frame {

// Sounds of the pool, reached by their audio codes.
class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;
    virtual int PlayAudioClip2D(std::shared_ptr<engine::AudioClip> clip, float volumeProportion, bool looped) = 0;
    virtual int PlayAudioClip3D(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                float maxSoundDistance, float volumeProportion, bool looped) = 0;
    virtual void StopPlayingClip(int audioCode) = 0;
    virtual bool IsAudioClipCodePlaying(int audioCode) const = 0;
    virtual void SetAudioListenerToPosition(engine::Vector3 position) = 0;
    virtual void SetSourcePositionTo(int audioCode, engine::Vector3 destinationPos) = 0;
};

}  // namespace frame
