#pragma once
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {
class AudioMixer;
class AudioSource;
}  // namespace engine

namespace engine::detail {

// What a voice is asked to play.
struct VoiceRequest {
    std::shared_ptr<AudioClip> clip;
    Ref<AudioSource> source;  // none for library sounds
    PlayKind kind = PlayKind::Source;
    bool loop = false;
    bool oneShot = false;
    float volume = 1;  // one-shot scale of a source, or the library volume
};

// The table of playing voices. Voices advance by the unscaled frame time × pitch in a
// late-update hook; a voice that is not looping ends once its time reaches the clip length.
class AudioSystem {
public:
    // Voice ids start at 1 and are never reused until reset; 0 without a clip.
    static int Start(VoiceRequest request);
    static void Stop(int voice);
    static void StopAll();
    static void SetPaused(int voice, bool paused);
    static bool Exists(int voice);     // playing or paused
    static bool IsPlaying(int voice);  // playing and not paused
    static bool IsPaused(int voice);
    static double Time(int voice);
    static void SetTime(int voice, double seconds);
    static void SetLoop(int voice, bool loop);
    static void SetVolume(int voice, float volume);
    static const VoiceRequest* Request(int voice);
    static int Count();

    static void Track(const std::shared_ptr<AudioMixer>& mixer);
    static void Advance(float seconds);  // the frame hook's body
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    static std::vector<PlayRecord>& Records();
    // Makes sure the frame and reset hooks are in place.
    static void Install();
};

}  // namespace engine::detail
