/*
 * Keeps the table of sounding voices and moves it on once per frame. Start files a request under a
 * new id, logs a play record and starts the backend; Advance, run from the late-update hook, steps
 * the mixers, then times each voice, wraps or ends it and passes on changed gain. The table alone
 * decides when a voice ends, and the backend is told. The state behind S() has no lock, so calls
 * must come from one thread.
 */
#include "engine/audio/detail/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/audio/detail/ClipAccess.h"
#include "engine/audio/detail/Resets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine::detail {
namespace {

// A voice ends when its time is this close to the clip's length, so that float frame steps
// summing to the length count as having reached it.
constexpr double kEndSlack = 1e-6;
// Runs after components' late updates and after other late hooks (tweens of volumes).
constexpr int kHookOrder = 1000;
// A long run keeps the most recent starts only.
constexpr size_t kMaxRecords = 8192;

// time is the position in the clip in seconds; pushedGain is the gain the backend was last given,
// kept so that only changes are sent.
struct Voice {
    VoiceRequest request;
    double time = 0;
    bool paused = false;
    float pushedGain = 0;
};

struct State {
    std::map<int, Voice> voices;  // ordered, so the frame visits them as they were started
    std::vector<std::weak_ptr<AudioMixer>> mixers;
    std::vector<PlayRecord> records;
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentBackend>();
    int nextId = 0;
};

State& S() {
    // Never destroyed: sources torn down at exit may still reach it.
    static State* state = new State;
    return *state;
}

// Voices stop first, while their ids still mean something; only then may the counter restart, or a
// new voice could take the id of a live one. Sounds::Reset then finds its voices already gone. The
// backend and the tracked mixers stay.
void ResetAll() {
    auto& s = S();
    AudioSystem::StopAll();
    s.records.clear();
    s.nextId = 0;
    Sounds::Reset();
    ClipAccess::ResetCache();
    ResetMixerCache();
    ResetListeners();
}

// The pointer stays good until this voice is erased, as adding or removing other map entries does
// not move it.
Voice* Find(int id) {
    auto it = S().voices.find(id);
    return it == S().voices.end() ? nullptr : &it->second;
}

bool IsMainVoice(const VoiceRequest& request) { return request.kind == PlayKind::Source && !request.oneShot; }

// For a source's voice the request volume is the one-shot scale, and stays 1 for the main voice. A
// source that is gone gives silence.
float GainOf(const VoiceRequest& request) {
    if (request.kind != PlayKind::Source) return Sounds::GainOf(request.kind, request.volume);
    auto* source = request.source.Get();
    return source ? source->Gain() * request.volume : 0.0f;
}

// Library sounds have no source and run at normal speed. A negative pitch holds the voice in place
// instead of running it backwards.
float PitchOf(const VoiceRequest& request) {
    auto* source = request.source.Get();
    return source ? std::max(source->Pitch(), 0.0f) : 1.0f;
}

}  // namespace

void AudioSystem::Install() {
    // The static initialiser runs once, so calling Install from several places adds each hook a
    // single time.
    static bool installed = [] {
        Engine::AddHook(Phase::LateUpdate, [] { Advance(Time::UnscaledDeltaTime()); }, kHookOrder);
        Engine::AddResetHook(ResetAll);
        return true;
    }();
    (void)installed;
}

int AudioSystem::Start(VoiceRequest request) {
    Install();
    if (!request.clip) return 0;
    auto& s = S();
    int id = ++s.nextId;
    Voice voice{std::move(request)};
    voice.pushedGain = GainOf(voice.request);

    PlayRecord record;
    record.clip = voice.request.clip->Name();
    if (auto* source = voice.request.source.Get()) {
        record.object = source->object().Name();
        record.source = source->InstanceId();
        record.volume = source->Volume() * voice.request.volume;
    } else {
        record.volume = voice.request.volume;
    }
    record.kind = voice.request.kind;
    record.oneShot = voice.request.oneShot;
    record.loop = voice.request.loop;
    record.gain = voice.pushedGain;
    record.time = Time::UnscaledSinceStart();
    record.frame = Time::FrameCount();
    // Drops the oldest 4096 in one go when 8192 is reached, so the remaining records are shifted
    // once per 4096 starts and not at each one.
    if (s.records.size() >= kMaxRecords) s.records.erase(s.records.begin(), s.records.begin() + kMaxRecords / 2);
    s.records.push_back(std::move(record));

    // Has to precede the emplace, which moves the voice and its clip away.
    s.backend->Start(id, *voice.request.clip, voice.request.loop, voice.pushedGain);
    s.voices.emplace(id, std::move(voice));
    return id;
}

void AudioSystem::Stop(int id) {
    auto& s = S();
    auto it = s.voices.find(id);
    if (it == s.voices.end()) return;
    s.voices.erase(it);
    s.backend->Stop(id);
}

void AudioSystem::StopAll() {
    auto& s = S();
    // The moved-out table keeps the clips alive until the backend has stopped every voice.
    auto voices = std::move(s.voices);
    s.voices.clear();
    for (auto& [id, voice] : voices) s.backend->Stop(id);
}

void AudioSystem::SetPaused(int id, bool paused) {
    auto* v = Find(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    S().backend->SetPaused(id, paused);
}

bool AudioSystem::Exists(int id) { return Find(id) != nullptr; }
bool AudioSystem::IsPlaying(int id) {
    auto* v = Find(id);
    return v && !v->paused;
}
bool AudioSystem::IsPaused(int id) {
    auto* v = Find(id);
    return v && v->paused;
}

double AudioSystem::Time(int id) {
    auto* v = Find(id);
    return v ? v->time : 0.0;
}

void AudioSystem::SetTime(int id, double seconds) {
    if (auto* v = Find(id)) v->time = std::clamp(seconds, 0.0, static_cast<double>(v->request.clip->Length()));
}

void AudioSystem::SetLoop(int id, bool loop) {
    // Lasts for library sounds and one-shots; for a source's main voice, Advance overwrites it
    // with the source's own setting.
    if (auto* v = Find(id)) v->request.loop = loop;
}

void AudioSystem::SetVolume(int id, float volume) {
    // Only stored here; the next Advance works out the new gain and sends it.
    if (auto* v = Find(id)) v->request.volume = volume;
}

const VoiceRequest* AudioSystem::Request(int id) {
    auto* v = Find(id);
    return v ? &v->request : nullptr;
}

int AudioSystem::Count() { return static_cast<int>(S().voices.size()); }

void AudioSystem::Track(const std::shared_ptr<AudioMixer>& mixer) {
    Install();
    // Held weakly, so tracking does not keep a mixer alive; Advance drops expired ones.
    S().mixers.push_back(mixer);
}

void AudioSystem::Advance(float seconds) {
    auto& s = S();
    std::erase_if(s.mixers, [](const std::weak_ptr<AudioMixer>& m) { return m.expired(); });
    // Mixers step before the voices, so the gains read below already use this frame's levels.
    for (auto& weak : s.mixers) {
        if (auto mixer = weak.lock()) mixer->Step(seconds);
    }

    // Ended ids are collected and erased after the loop, since erasing the current entry would
    // break the iteration.
    std::vector<int> ended;
    for (auto& [id, voice] : s.voices) {
        auto& request = voice.request;
        if (request.kind == PlayKind::Source && !request.source) {
            // Its source went without saying so (it always should); never leave it sounding.
            s.backend->Stop(id);
            ended.push_back(id);
            continue;
        }
        // The check above guarantees a live source here. Reading it each frame lets a loop change
        // take effect in mid-play.
        if (IsMainVoice(request)) request.loop = request.source->Loop();
        if (!voice.paused) {
            voice.time += static_cast<double>(seconds) * PitchOf(request);
            double length = request.clip->Length();
            if (voice.time >= length - kEndSlack) {
                // A clip of length 0 ends even when looping, as fmod by zero would make the time
                // NaN.
                if (request.loop && length > 0) {
                    // Keeps the overshoot so loops do not drift: 2.3 s into a 2 s clip becomes
                    // 0.3. Several rounds within one frame still send one Wrap.
                    voice.time = std::fmod(voice.time, length);
                    // A time stopped just short of the length, such as 1.9999995 of 2, passes
                    // through fmod unchanged and would count as another round next frame.
                    if (voice.time >= length - kEndSlack) voice.time = 0;
                    s.backend->Wrap(id);
                } else {
                    s.backend->End(id);
                    ended.push_back(id);
                    continue;
                }
            }
        }
        // Paused voices get here too, so a volume changed during a pause is already in place on
        // resume.
        float gain = GainOf(request);
        if (std::fabs(gain - voice.pushedGain) > 1e-6f) {
            voice.pushedGain = gain;
            s.backend->SetGain(id, gain);
        }
    }
    for (int id : ended) s.voices.erase(id);
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    Install();
    // The backend is never null; passing none falls back to silence.
    S().backend = backend ? std::move(backend) : std::make_unique<SilentBackend>();
}

AudioBackend& AudioSystem::Backend() { return *S().backend; }

std::vector<PlayRecord>& AudioSystem::Records() { return S().records; }

}  // namespace engine::detail
