/*
 * Gives callers integer ids for sounds that belong to no object and maps each id to an AudioSystem
 * voice. The play calls go through Start, and most later calls through VoiceOf, which turns the id
 * into a voice or into 0 once the sound has ended. Volumes and mixer groups are kept per kind, and
 * AudioSystem fetches them through GainOf every frame, so a change also reaches sounds already
 * playing.
 */
#include "engine/audio/Sounds.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/audio/detail/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

using detail::AudioSystem;

namespace {

// Both arrays are indexed by the numeric PlayKind value, so a kind numbered 4 or above would run
// past them.
struct Library {
    std::map<int, int> voices;  // library id -> voice
    std::array<float, 4> volumes{1, 1, 1, 1};
    std::array<AudioMixerGroup, 4> outputs{};
    int music = 0;
    int nextId = 0;
};

Library& L() {
    // Allocated once and never freed, so it can still be used while other statics are destroyed at
    // exit.
    static auto* library = new Library;
    return *library;
}

size_t Slot(PlayKind kind) { return static_cast<size_t>(kind); }

// The voice of a live id, pruning ids whose sound has ended.
int VoiceOf(int id) {
    auto& l = L();
    auto it = l.voices.find(id);
    if (it == l.voices.end()) return 0;
    if (!AudioSystem::Exists(it->second)) {
        l.voices.erase(it);
        if (l.music == id) l.music = 0;
        return 0;
    }
    return it->second;
}

int Start(PlayKind kind, std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    if (!clip) {
        Log::Warning(std::string("Sound library: ") + ToString(kind) + " without a clip");
        return 0;
    }
    auto& l = L();
    // Ended sounds leave their ids behind; dropping them here keeps the table small.
    std::erase_if(l.voices, [](const auto& entry) { return !AudioSystem::Exists(entry.second); });
    detail::VoiceRequest request;
    request.clip = std::move(clip);
    request.kind = kind;
    request.loop = loop;
    request.volume = std::clamp(volume, 0.0f, 1.0f);
    int voice = AudioSystem::Start(std::move(request));
    // Counted apart from voice ids, which sources use up too: the first library sound can be id 1
    // on voice 7.
    int id = ++l.nextId;
    l.voices[id] = voice;
    return id;
}

void SetGlobal(PlayKind kind, float volume) { L().volumes[Slot(kind)] = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

float Sounds::MusicVolume() { return L().volumes[Slot(PlayKind::Music)]; }
void Sounds::SetMusicVolume(float volume) { SetGlobal(PlayKind::Music, volume); }
float Sounds::SoundVolume() { return L().volumes[Slot(PlayKind::Sound)]; }
void Sounds::SetSoundVolume(float volume) { SetGlobal(PlayKind::Sound, volume); }
float Sounds::InterfaceVolume() { return L().volumes[Slot(PlayKind::Interface)]; }
void Sounds::SetInterfaceVolume(float volume) { SetGlobal(PlayKind::Interface, volume); }

int Sounds::PlaySound(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    return Start(PlayKind::Sound, std::move(clip), volume, loop);
}

int Sounds::PlayInterfaceSound(std::shared_ptr<AudioClip> clip, float volume) {
    return Start(PlayKind::Interface, std::move(clip), volume, false);
}

int Sounds::PlayMusic(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    // Returns before the stop below, so a request without a clip leaves the current music playing.
    if (!clip) return Start(PlayKind::Music, nullptr, volume, loop);
    if (L().music) Stop(L().music);
    int id = Start(PlayKind::Music, std::move(clip), volume, loop);
    L().music = id;
    return id;
}

void Sounds::Stop(int id) {
    if (int voice = VoiceOf(id)) AudioSystem::Stop(voice);
    // Does nothing when VoiceOf has already dropped the id.
    L().voices.erase(id);
    if (L().music == id) L().music = 0;
}

void Sounds::StopAll() {
    for (auto& [id, voice] : L().voices) AudioSystem::Stop(voice);
    L().voices.clear();
    L().music = 0;
}

void Sounds::Pause(int id) {
    if (int voice = VoiceOf(id)) AudioSystem::SetPaused(voice, true);
}

void Sounds::Resume(int id) {
    if (int voice = VoiceOf(id)) AudioSystem::SetPaused(voice, false);
}

void Sounds::SetVolume(int id, float volume) {
    if (int voice = VoiceOf(id)) AudioSystem::SetVolume(voice, std::clamp(volume, 0.0f, 1.0f));
}

bool Sounds::IsPlaying(int id) {
    int voice = VoiceOf(id);
    return voice && AudioSystem::IsPlaying(voice);
}

std::optional<SoundInfo> Sounds::Find(int id) {
    int voice = VoiceOf(id);
    if (!voice) return std::nullopt;
    // Not null, because VoiceOf has just found the voice. It points into the voice table, so the
    // fields are copied out.
    const auto* request = AudioSystem::Request(voice);
    SoundInfo info;
    info.id = id;
    info.kind = request->kind;
    info.clip = request->clip;
    info.volume = request->volume;
    info.loop = request->loop;
    info.paused = AudioSystem::IsPaused(voice);
    info.time = static_cast<float>(AudioSystem::Time(voice));
    return info;
}

// VoiceOf clears the music id when the track has ended, so the second read is made only for a live
// one.
int Sounds::CurrentMusic() { return VoiceOf(L().music) ? L().music : 0; }

void Sounds::SetOutput(PlayKind kind, AudioMixerGroup group) { L().outputs[Slot(kind)] = std::move(group); }

AudioMixerGroup Sounds::Output(PlayKind kind) { return L().outputs[Slot(kind)]; }

float Sounds::GainOf(PlayKind kind, float volume) {
    // A source applies its own volume and group in AudioSource::Gain, so no library volume is
    // added.
    if (kind == PlayKind::Source) return volume;
    // Volume 0.5 with a global volume of 0.8 and a group gain of 0.5 gives 0.2.
    return volume * L().volumes[Slot(kind)] * L().outputs[Slot(kind)].Gain();
}

void Sounds::Reset() {
    // Must come before the assignment, which throws away the voice ids needed to stop anything.
    // The assignment also sets the counter back, so the next id is 1.
    StopAll();
    L() = Library{};
}

}  // namespace engine
