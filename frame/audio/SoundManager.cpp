/*
 * Reads two stored volumes on start and pushes them to the engine's global volumes and to the
 * exposed parameters of a mixer. The effects value drives both the sound and the interface volume.
 * Calling Switch again applies settings changed since then.
 */
#include "frame/audio/SoundManager.h"

#include "engine/audio/Decibels.h"
#include "engine/audio/Sounds.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "frame/audio/StoredVolume.h"

namespace frame {
namespace {

// Comparing with == works because 0 and 1 have exact float forms; 0.5 matches neither branch.
void ApplyToMixer(engine::AudioMixer& mixer, const char* parameter, float value) {
    if (value == 0.0f) mixer.SetFloat(parameter, engine::kSilentDecibels);
    else if (value == 1.0f) mixer.SetFloat(parameter, 0.0f);
}

}  // namespace

ENGINE_REGISTER(SoundManager, "WendaKolp.Structure.Audio.SoundManager") { t.Field("_mixer", &SoundManager::_mixer); }

void SoundManager::Start() { Switch(); }

void SoundManager::Switch() {
    float sfx = StoredVolume(AppStorageKey::SfxVolume);
    float music = StoredVolume(AppStorageKey::MusicVolume);
    engine::Sounds::SetSoundVolume(sfx);
    engine::Sounds::SetInterfaceVolume(sfx);
    engine::Sounds::SetMusicVolume(music);
    auto mixer = _mixer.Get();
    // The global volumes are already set here, so a missing mixer costs only the mixer parameters.
    if (!mixer) {
        engine::Log::Warning("SoundManager on '" + object().Name() + "' has no mixer");
        return;
    }
    ApplyToMixer(*mixer, s_musicExposedParameter, music);
    ApplyToMixer(*mixer, s_soundExposedParameter, sfx);
}

}  // namespace frame
