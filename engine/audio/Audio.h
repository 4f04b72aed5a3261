#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Who started a sound: a source component or one of the sound library's three kinds.
enum class PlayKind { Source, Sound, Interface, Music };
const char* ToString(PlayKind kind);

// One sound started, as tests read it back.
struct PlayRecord {
    std::string clip;    // the clip's name
    std::string object;  // the source's object name; empty for library sounds
    uint64_t source = 0; // the source component's instance id; 0 for library sounds
    PlayKind kind = PlayKind::Source;
    bool oneShot = false;
    bool loop = false;
    float volume = 1;  // the share asked for: source volume × one-shot scale, or the library's volume
    float gain = 1;    // what it started at: with mute, mixer groups and global volumes
    double time = 0;   // unscaled engine seconds
    int64_t frame = 0;
};

// The audio facility as a whole. Timing (is-playing, time, ends of clips) is kept here in
// stepped unscaled engine time whatever the backend, so a run sounds and behaves the same
// headless and on a device. Without Init the silent backend is in use.
class Audio {
public:
    // Headless, or when no real device opens (no device, or SDL's dummy or disk driver), the
    // silent backend; otherwise SDL2_mixer on the device. True when a device plays. Called once
    // at start-up, before anything plays.
    static bool Init(bool headless);
    // Stops everything and closes the device; the silent backend takes over.
    static void Shutdown();
    static bool HasDevice();
    static const char* BackendName();  // "silent" or "device"

    // Sounds started since the last clear or engine reset, oldest first (the latest few
    // thousand in a long run).
    static const std::vector<PlayRecord>& PlayLog();
    static void ClearPlayLog();
    // Sounds playing or paused, over every source and the sound library.
    static int VoiceCount();
};

}  // namespace engine
