/*
 * Plays clips on audio sources and returns an integer code for each, by which callers later stop,
 * pause, move or query it. Each play call sweeps out finished clips, builds a source and passes it
 * to Register, which sets the volume, starts it and files it in sourceMedia_ under its code. 2D
 * and music sources are components on the presenter's object, while a 3D source has a child object
 * of its own, and cleanup depends on that difference. Sound and music each have a stored volume
 * and switch that scale the volume requested for a clip.
 */
#include "frame/audio/AudioController.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "frame/storage/AppPlayerPrefs.h"

namespace frame {
namespace {

// One counter serves all controllers, so codes do not repeat between them until the reset hook
// sets it back to 0. The first code handed out is 1.
int& LastCode() {
    static int code = 0;
    return code;
}

const bool kResetRegistered = (engine::Engine::AddResetHook([] { LastCode() = 0; }), true);

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

int AudioController::audioCodeIndex() { return LastCode(); }

// A stored volume of 1.7 is written back as 1; values already in range cause no write.
AudioController::AudioController() {
    // The stored volumes come from a file that may be damaged or edited by hand.
    for (SavableValue<float>* volume : {&soundVolume, &musicVolume})
        if (float v = volume->Value(); v != Clamp01(v)) volume->SetValue(Clamp01(v));
    presenter_ = EnsurePresenter();
    if (presenter_) presenter_->FollowMainCamera();
}

// Tries the cached presenter, then an object of the known name, then creates one. An object
// already being destroyed is refused, because sources added to it would go with it. After Dispose,
// the next play call gets a new presenter this way.
engine::Ref<AudioPresenter> AudioController::EnsurePresenter() {
    if (presenter_ && !presenter_->object().IsDestroying()) return presenter_;
    presenter_.Reset();
    engine::Object audio = engine::Object::Find(kObjectName);
    if (audio && !audio.IsDestroying()) {
        presenter_ = audio.GetComponent<AudioPresenter>();
        if (!presenter_) presenter_ = audio.AddComponent<AudioPresenter>();
        return presenter_;
    }
    engine::Log::Message("AUDIO NOT FOUND");
    presenter_ = engine::Object::Create(kObjectName).AddComponent<AudioPresenter>();
    return presenter_;
}

int AudioController::NextCode() { return ++LastCode(); }

// A clip requested at 0.5 with a channel volume of 0.8 plays at 0.4; a channel that is switched
// off gives 0.
float AudioController::EffectiveVolume(const AudioSourceData& data) const {
    if (data.IsMusic) return musicEnabled.Value() ? data.RequestedVolume * musicVolume.Value() : 0.0f;
    return soundEnabled.Value() ? data.RequestedVolume * soundVolume.Value() : 0.0f;
}

// For a 3D clip the whole holder object goes. A 2D source shares the presenter's object with
// others, so only the component may be destroyed.
void AudioController::DestroySource(const AudioSourceData& data) {
    if (data.Is3Dsound) {
        if (data.CachedTransform) engine::Object::Destroy(data.CachedTransform.object());
    } else if (data.Source) {
        engine::Object::Destroy(data.Source);
    }
}

// Runs only at the start of a play call, so a finished clip keeps its entry until then. Paused
// clips are kept for a later resume. Codes are gathered first because erasing inside the loop
// would invalidate its iterator.
void AudioController::Sweep() {
    std::vector<int> ended;
    for (const auto& [code, data] : sourceMedia_) {
        if (data.OnPause) continue;
        if (!data.Source || !data.Source->IsPlaying()) ended.push_back(code);
    }
    for (int code : ended) {
        DestroySource(sourceMedia_[code]);
        sourceMedia_.erase(code);
    }
}

int AudioController::Register(AudioSourceData data, float volumeProportion) {
    // Must be set before EffectiveVolume reads it. It stays unscaled, so later volume changes
    // start from the requested value and do not pile up.
    data.RequestedVolume = volumeProportion;
    data.Source->SetVolume(EffectiveVolume(data));
    data.Source->Play();
    // Read before the move below hands data over to the map.
    int code = data.AudioCode;
    sourceMedia_[code] = std::move(data);
    return code;
}

int AudioController::PlayAudioClip2D(std::shared_ptr<engine::AudioClip> clip, float volumeProportion, bool looped) {
    volumeProportion = Clamp01(volumeProportion);
    Sweep();
    AudioSourceData data;
    data.AudioCode = NextCode();
    auto presenter = EnsurePresenter();
    data.Source = presenter->object().AddComponent<engine::AudioSource>();
    data.Source->SetClip(std::move(clip));
    data.Source->SetLoop(looped);
    data.Source->Spatial().blend = 0;
    data.Source->Spatial().minDistance = 0.06f;
    return Register(std::move(data), volumeProportion);
}

// Music always loops, so it plays on until it is stopped by its code.
int AudioController::PlayMusicClip(std::shared_ptr<engine::AudioClip> clip, float volumeProportion) {
    volumeProportion = Clamp01(volumeProportion);
    Sweep();
    AudioSourceData data;
    data.AudioCode = NextCode();
    data.IsMusic = true;
    auto presenter = EnsurePresenter();
    data.Source = presenter->object().AddComponent<engine::AudioSource>();
    data.Source->SetClip(std::move(clip));
    data.Source->SetLoop(true);
    data.Source->SetPriority(0);
    data.Source->Spatial().blend = 0;
    data.Source->Spatial().minDistance = 0.06f;
    engine::Log::Message("musicVolume.Value: " + FormatFloat(musicVolume.Value()));
    return Register(std::move(data), volumeProportion);
}

int AudioController::PlayAudioClip3D(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                     float maxSoundDistance, float volumeProportion, bool looped) {
    volumeProportion = Clamp01(volumeProportion);
    Sweep();
    AudioSourceData data;
    data.AudioCode = NextCode();
    data.Is3Dsound = true;
    auto presenter = EnsurePresenter();
    // A holder of its own lets this sound be placed and moved without shifting the presenter or
    // other clips.
    engine::Object holder = engine::Object::Create("Audio 3D source", presenter->transform());
    holder.transform().SetPosition(position);
    data.Source = holder.AddComponent<engine::AudioSource>();
    data.Source->SetClip(std::move(clip));
    data.Source->SetLoop(looped);
    auto& spatial = data.Source->Spatial();
    spatial.blend = 1;
    spatial.doppler = 0;
    spatial.reverbMix = 0;
    spatial.minDistance = 0.4f;
    spatial.rolloff = engine::Rolloff::Logarithmic;
    spatial.maxDistance = maxSoundDistance;
    // Varies the pitch between 0.9 and 1.1, so repeats of one clip do not sound identical.
    data.Source->SetPitch(1.0f + engine::Random::Range(-0.1f, 0.1f));
    data.SourceRequestedPos = position;
    data.CachedTransform = holder.transform();
    return Register(std::move(data), volumeProportion);
}

// The entry leaves the map before the source is stopped, so a second stop with the same code finds
// nothing and does nothing.
void AudioController::StopPlayingClip(int audioCode) {
    auto it = sourceMedia_.find(audioCode);
    if (it == sourceMedia_.end()) return;
    AudioSourceData data = std::move(it->second);
    sourceMedia_.erase(it);
    if (data.Source) data.Source->Stop();
    DestroySource(data);
}

void AudioController::StopPlayingMusicClip(int audioCode) {
    auto it = sourceMedia_.find(audioCode);
    if (it == sourceMedia_.end()) return;
    AudioSourceData data = std::move(it->second);
    sourceMedia_.erase(it);
    if (!data.Source) return;
    data.Source->Stop();
    engine::Object::Destroy(data.Source);
}

void AudioController::PausePlayingClip(int audioCode) {
    auto it = sourceMedia_.find(audioCode);
    if (it == sourceMedia_.end()) return;
    if (it->second.Source) it->second.Source->Pause();
    // This flag is what makes Sweep pass over the clip while it is silent.
    it->second.OnPause = true;
}

void AudioController::ResumeClipIfInPause(int audioCode) {
    auto it = sourceMedia_.find(audioCode);
    if (it == sourceMedia_.end()) return;
    if (it->second.Source) it->second.Source->UnPause();
    it->second.OnPause = false;
}

bool AudioController::IsAudioClipCodePlaying(int audioCode) const {
    auto it = sourceMedia_.find(audioCode);
    return it != sourceMedia_.end() && it->second.Source && it->second.Source->IsPlaying();
}

bool AudioController::IsMusicClipCodePlaying(int audioCode) const { return IsAudioClipCodePlaying(audioCode); }

void AudioController::SetAudioListenerToPosition(engine::Vector3 position) {
    auto presenter = EnsurePresenter();
    // If no listener is known, the main camera is tried once more; if there is still none, the
    // call has no effect.
    if (!presenter->AudioListener) presenter->FollowMainCamera();
    if (presenter->AudioListener) presenter->AudioListener->transform().SetPosition(position);
}

void AudioController::SetSourcePositionTo(int audioCode, engine::Vector3 destinationPos) {
    auto it = sourceMedia_.find(audioCode);
    if (it == sourceMedia_.end()) return;
    auto& data = it->second;
    if (!data.Is3Dsound) {
        engine::Log::Error("try control 2d sound as 3d sound");
        return;
    }
    // Moves shorter than 0.00001 units are ignored. The comparison is with the last requested
    // position, not the holder's actual one.
    if ((destinationPos - data.SourceRequestedPos).SqrLength() < 1e-10f) return;
    data.SourceRequestedPos = destinationPos;
    if (data.CachedTransform) data.CachedTransform.SetPosition(destinationPos);
}

// Takes enabled as an argument because the switch setters call it before they store the new flag.
// The volume is read from storage, so the volume setters have to store theirs first.
void AudioController::ApplyVolumes(bool music, bool enabled) {
    float share = music ? musicVolume.Value() : soundVolume.Value();
    for (auto& [code, data] : sourceMedia_)
        if (data.IsMusic == music && data.Source) data.Source->SetVolume(enabled ? data.RequestedVolume * share : 0.0f);
}

void AudioController::SetSoundEnabled(bool isEnable) {
    if (isEnable == soundEnabled.Value()) return;
    ApplyVolumes(false, isEnable);
    soundEnabled.SetValue(isEnable);
}

void AudioController::SetMusicEnabled(bool isEnabled) {
    if (isEnabled == musicEnabled.Value()) return;
    ApplyVolumes(true, isEnabled);
    musicEnabled.SetValue(isEnabled);
}

void AudioController::SetSoundVolume(float volume) {
    soundVolume.SetValue(Clamp01(volume));
    // While sound is off, the new volume is only stored; SetSoundEnabled applies it when sound
    // comes back on.
    if (soundEnabled.Value()) ApplyVolumes(false, true);
}

void AudioController::SetMusicVolume(float volume) {
    musicVolume.SetValue(Clamp01(volume));
    if (musicEnabled.Value()) ApplyVolumes(true, true);
}

void AudioController::Dispose() {
    // The sources are not destroyed one by one: they sit on the presenter's object or its children
    // and go with it.
    sourceMedia_.clear();
    if (presenter_) engine::Object::Destroy(presenter_->object());
    presenter_.Reset();
}

}  // namespace frame
