#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/audio/AudioController.h"

namespace engine {
class AudioClip;
}

namespace frame {

// Sounds, voices and music played on a pool, with the audio codes they got.
class SoundEffect {
public:
    static constexpr int kNone = -111;
    using Pool = std::shared_ptr<AudioController>;
    using Clip = std::shared_ptr<engine::AudioClip>;

    static inline std::vector<int> allPlayingSoundIds;
    static inline std::vector<int> allPlayingVoiceIds;
    static inline std::vector<int> allPlayingMusicIds;
    static inline int lastPlayingVoiceId = kNone;
    static inline int lastPlayingMusicId = kNone;
    static inline std::string lastPlayingMusicName;

    // Each takes the pool first; without one nothing plays (logged) and plays answer 0, a code
    // no pool hands out.
    static int PlaySound(const Pool& pool, Clip clip, float volume, bool loop);
    static void StopSound(const Pool& pool, int id);
    static void StopAllSounds(const Pool& pool);
    // One voice at a time: the last one is stopped first.
    static int PlayVoice(const Pool& pool, Clip clip, float volume, bool loop);
    static void StopVoice(const Pool& pool, int id);
    static void StopAllVoice(const Pool& pool);
    // The music already playing under the same non-empty clip name answers kNone and plays nothing.
    static int PlayMusic(const Pool& pool, Clip clip, float volume);
    static void StopMusic(const Pool& pool, int indexOfAudio);
    static void StopAllMusic(const Pool& pool);
    static void MuteMusic(const Pool& pool, bool enabled);
    static void MuteSound(const Pool& pool, bool enabled);
};

}  // namespace frame
