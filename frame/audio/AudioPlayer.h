#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace frame {

// Plays clips on the sound source of its own object. Missing clips are logged, never fatal.
class AudioPlayer : public engine::Component {
    ENGINE_REFLECT(AudioPlayer);

public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using ClipRef = engine::AssetRef<engine::AudioClip>;

    engine::Ref<engine::AudioSource> _audioSource;

    void OnCreate() override;

    // The source's own clip, with the loop flag set first.
    void Play(bool loop);
    // Once over whatever plays, or looped as the source's own clip.
    void Play(Clip clip, bool loop);
    void Play(const ClipRef& clip, bool loop) { Play(clip.Get(), loop); }
    // A clip of the list, chosen uniformly, once over whatever plays.
    void PlayRandom(const std::vector<ClipRef>& clips);
    // A clip of the list, chosen uniformly, looped as the source's own clip.
    void PlayRandomLoop(const std::vector<ClipRef>& clips);
    void Stop();
    static Clip GetRandomClip(const std::vector<ClipRef>& clips);

private:
    // The object's source; one is added when the object has none, so the player never fails.
    engine::AudioSource& Source();
    bool HasClips(const std::vector<ClipRef>& clips) const;
};

}  // namespace frame
