// The device backend: SDL2_mixer channels mirroring the voice table.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/detail/AudioBackend.h"
#include "engine/audio/detail/ClipAccess.h"
#include "engine/audio/detail/ClipFile.h"
#include "engine/core/Log.h"

namespace engine::detail {
namespace {

// Passed to Mix_OpenAudio as the output rate; a loaded clip is converted from its own rate to the
// device's, so clips need not match it.
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kFirstChannels = 16;

// Each opening of the device gets a new generation, so data decoded for an earlier device
// (perhaps in another format) is decoded again.
uint64_t g_generation = 0;

// Owns one decoded chunk and frees it when the clip's slot lets go of it. The entry can exist with
// a null chunk, which records a failed decode.
struct DeviceChunk {
    uint64_t generation = 0;
    Mix_Chunk* chunk = nullptr;
    ~DeviceChunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// Gives the clip's chunk for the device now open, decoding it at most once per generation. The
// result lives in the clip's own slot, so callers borrow the pointer and must not free it.
Mix_Chunk* Decode(const AudioClip& clip) {
    auto& slot = ClipAccess::DeviceData(clip);
    // A held entry with a null chunk matches too, so a clip that failed is not tried again until
    // the generation changes.
    if (auto* held = static_cast<DeviceChunk*>(slot.get()); held && held->generation == g_generation) {
        return held->chunk;
    }
    auto fresh = std::make_shared<DeviceChunk>();
    fresh->generation = g_generation;
    const auto& file = ClipAccess::File(clip);
    if (!file.empty()) {
        // The final 1 hands the stream to SDL_mixer, which closes it whether or not the load
        // works. A file that cannot be opened gives a null stream and ends in the same failure
        // branch as bad data.
        fresh->chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1);
    } else {
        // A clip without a file is generated: its tone is wrapped as a WAVE file in memory and
        // goes through the same loader, which converts it to the device's format.
        auto samples = ToneSamples(clip.Frames(), clip.Frequency(), ClipAccess::ToneHz(clip));
        auto wav = MakeWav(samples, clip.Frequency());
        // The stream only reads from wav without copying it. That is enough because loading
        // finishes here and the chunk keeps its own samples, so wav may go at the end of the
        // block.
        fresh->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    if (!fresh->chunk) {
        // Kept as an empty entry so the failure is logged once; the voice stays silent.
        Log::Warning("Audio clip '" + clip.ResourcePath() + "' cannot be decoded: " + Mix_GetError());
    }
    slot = fresh;
    return fresh->chunk;
}

// Maps a gain to SDL_mixer's scale of 0 to 128: 0.5 gives 64, and 1.7 is clamped to 1 and gives
// 128.
int Volume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Two tables have to agree for a voice to reach a channel: playing_ says which channel the voice
// was given, owner_ says which voice that channel was given to last. The methods that act on a
// running voice go through Owned, which checks both.
class MixerBackend final : public AudioBackend {
public:
    // Sized by what SDL_mixer returns, so owner_ has one entry for each channel that exists.
    MixerBackend() : owner_(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0) {}
    // Playback is halted before the device closes, and the audio subsystem goes last because the
    // mixer runs on it. Raising the generation makes chunks decoded for this device stale.
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ++g_generation;
    }

    const char* Name() const override { return "device"; }
    bool IsDevice() const override { return true; }

    void Start(int voice, const AudioClip& clip, bool loop, float gain) override {
        Mix_Chunk* chunk = Decode(clip);
        if (!chunk) return;
        int channel = FreeChannel();
        // Volume belongs to the channel and outlasts the sound on it, so it is set before playing;
        // otherwise the start would be heard at the previous voice's level.
        Mix_Volume(channel, Volume(gain));
        // The loop count is the number of repeats: -1 repeats without end, 0 plays the clip once.
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            Log::Warning(std::string("Audio device: cannot play '") + clip.Name() + "': " + Mix_GetError());
            return;
        }
        // Taking the channel over here is what cuts off an earlier voice whose clip ended on it;
        // that voice's playing_ entry is dropped when Owned next looks at it.
        owner_[static_cast<size_t>(channel)] = voice;
        playing_[voice] = {channel, loop, chunk};
    }

    void Stop(int voice) override {
        if (auto* p = Owned(voice)) Mix_HaltChannel(p->channel);
        playing_.erase(voice);
    }

    // A clip that does not loop is left to play out its last samples, since the device may run
    // slightly behind the voice table.
    void End(int voice) override {
        // A channel that loops would never end on its own.
        if (auto* p = Owned(voice); p && p->loop) Mix_HaltChannel(p->channel);
        playing_.erase(voice);
    }

    void Wrap(int voice) override {
        auto* p = Owned(voice);
        // A channel that already loops wraps by itself; playing it again would restart the clip
        // audibly.
        if (!p || p->loop) return;
        // Looping was switched on after the start: from here the device loops the clip too.
        if (Mix_PlayChannel(p->channel, p->chunk, -1) >= 0) p->loop = true;
    }

    void SetPaused(int voice, bool paused) override {
        if (auto* p = Owned(voice)) paused ? Mix_Pause(p->channel) : Mix_Resume(p->channel);
    }

    void SetGain(int voice, float gain) override {
        if (auto* p = Owned(voice)) Mix_Volume(p->channel, Volume(gain));
    }

private:
    struct Playing {
        int channel;
        bool loop;
        Mix_Chunk* chunk;
    };

    // The voice's channel, or none when the channel has since been given to another voice
    // (the clip ended on the device and the channel was free).
    Playing* Owned(int voice) {
        auto it = playing_.find(voice);
        if (it == playing_.end()) return nullptr;
        // Say voice 3 ended on channel 2 and voice 7 was then started there: owner_[2] is 7, so a
        // late Stop(3) finds no channel and voice 7 keeps sounding.
        if (owner_[static_cast<size_t>(it->second.channel)] != voice) {
            playing_.erase(it);
            return nullptr;
        }
        return &it->second;
    }

    // Gives an idle channel, or doubles the channels when all are busy: with 16 in use it
    // allocates 32 and returns 16, the first new one. owner_ grows along with them so that it can
    // be indexed by any channel.
    int FreeChannel() {
        int channel = Mix_GroupAvailable(-1);
        if (channel >= 0) return channel;
        int count = static_cast<int>(owner_.size());
        Mix_AllocateChannels(count * 2);
        owner_.resize(static_cast<size_t>(count) * 2, 0);
        return count;
    }

    std::vector<int> owner_;  // voice on each channel
    std::unordered_map<int, Playing> playing_;
};

// These SDL drivers open successfully but send nothing to a speaker: one discards the sound, the
// other writes it to a file.
bool IsStandInDriver(const char* driver) {
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

}  // namespace

std::unique_ptr<AudioBackend> OpenDeviceBackend(bool acceptDummy) {
    auto silent = [](const std::string& why) -> std::unique_ptr<AudioBackend> {
        Log::Message("Audio: no device (" + why + "); playing silently");
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!acceptDummy && IsStandInDriver(driver)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(std::string("driver '") + driver + "'");
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        // Copied before the shutdown calls, which could replace the library's error text.
        std::string why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    // Raised before the backend exists, so its first Decode already compares against the new
    // device's number.
    ++g_generation;
    Log::Message(std::string("Audio: playing on the '") + (driver ? driver : "?") + "' driver");
    return std::make_unique<MixerBackend>();
}

}  // namespace engine::detail
