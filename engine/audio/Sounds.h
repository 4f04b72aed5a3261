#pragma once
#include <memory>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// A sound the library is playing, as Find reports it.
struct SoundInfo {
    int id = 0;
    PlayKind kind = PlayKind::Sound;
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    float time = 0;
};

// The sound library: fire-and-forget sounds, interface sounds and one music track, with a
// global volume each, reached by integer ids that increase from 1 and are never reused until
// engine reset. Sounds need no object; an id that has ended or never was is ignored.
class Sounds {
public:
    // Global volumes, 0..1; they apply at once to what plays.
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static float SoundVolume();
    static void SetSoundVolume(float volume);
    static float InterfaceVolume();
    static void SetInterfaceVolume(float volume);

    // Each returns the new id, or 0 (logged) without a clip.
    static int PlaySound(std::shared_ptr<AudioClip> clip, float volume = 1.0f, bool loop = false);
    static int PlayInterfaceSound(std::shared_ptr<AudioClip> clip, float volume = 1.0f);
    // One music at a time: the music playing is stopped first, also when it is the same clip.
    static int PlayMusic(std::shared_ptr<AudioClip> clip, float volume = 1.0f, bool loop = true);

    static void Stop(int id);
    static void StopAll();
    static void Pause(int id);
    static void Resume(int id);
    static void SetVolume(int id, float volume);
    static bool IsPlaying(int id);  // false when paused, ended or unknown
    static std::optional<SoundInfo> Find(int id);
    static int CurrentMusic();  // id of the music playing or paused, 0 when none

    // Optional mixer routing of each kind; none plays straight to the output.
    static void SetOutput(PlayKind kind, AudioMixerGroup group);
    static AudioMixerGroup Output(PlayKind kind);
    // The gain a sound of this kind asked to play at volume gets: with the global volume and group.
    static float GainOf(PlayKind kind, float volume);

    // Engine reset: ends everything and restores the defaults.
    static void Reset();
};

}  // namespace engine
