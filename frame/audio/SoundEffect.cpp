/*
 * Plays clips through a pool the caller supplies and records the id of every play in static lists,
 * kept apart for sounds, voices and music. Sounds may overlap, while a new voice or music track
 * first stops the last one through the matching stop method, so the last-played ids steer what the
 * next play does. The lists and last-played values are shared by the whole process and have no
 * lock, so callers should stay on one thread. An engine reset hook returns them to their starting
 * values.
 */
#include "frame/audio/SoundEffect.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace frame {
namespace {

// The comma expression calls AddResetHook while this constant is initialised and then yields true,
// so registration needs no explicit call. Statics keep their values for the whole process, so
// without the hook ids from before a reset would still be listed after it.
const bool kResetRegistered = (engine::Engine::AddResetHook([] {
                                   SoundEffect::allPlayingSoundIds.clear();
                                   SoundEffect::allPlayingVoiceIds.clear();
                                   SoundEffect::allPlayingMusicIds.clear();
                                   SoundEffect::lastPlayingVoiceId = SoundEffect::kNone;
                                   SoundEffect::lastPlayingMusicId = SoundEffect::kNone;
                                   SoundEffect::lastPlayingMusicName.clear();
                               }),
                               true);

bool HasPool(const SoundEffect::Pool& pool) {
    if (pool) return true;
    engine::Log::Warning("SoundEffect: no audio pool to play on");
    return false;
}

// Erases the first match only; an id that isn't in the list leaves it unchanged.
void RemoveCode(std::vector<int>& list, int id) {
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
}

// A null clip gives an empty name, which PlayMusic never counts as a match.
std::string NameOf(const SoundEffect::Clip& clip) { return clip ? clip->Name() : std::string(); }

}  // namespace

int SoundEffect::PlaySound(const Pool& pool, Clip clip, float volume, bool loop) {
    if (!HasPool(pool)) return 0;
    int id = pool->PlayAudioClip2D(std::move(clip), volume, loop);
    allPlayingSoundIds.push_back(id);
    return id;
}

void SoundEffect::StopSound(const Pool& pool, int id) {
    if (!pool) return;
    RemoveCode(allPlayingSoundIds, id);
    pool->StopPlayingClip(id);
}

void SoundEffect::StopAllSounds(const Pool& pool) {
    if (!pool) return;
    for (int id : allPlayingSoundIds) pool->StopPlayingClip(id);
}

int SoundEffect::PlayVoice(const Pool& pool, Clip clip, float volume, bool loop) {
    if (!HasPool(pool)) return 0;
    // kNone means no voice has been played yet. StopVoice also drops the old id from the list, so
    // replaced voices don't pile up there.
    if (lastPlayingVoiceId != kNone) StopVoice(pool, lastPlayingVoiceId);
    int id = pool->PlayAudioClip2D(std::move(clip), volume, loop);
    lastPlayingVoiceId = id;
    allPlayingVoiceIds.push_back(id);
    return id;
}

void SoundEffect::StopVoice(const Pool& pool, int id) {
    if (!pool) return;
    RemoveCode(allPlayingVoiceIds, id);
    pool->StopPlayingClip(id);
}

void SoundEffect::StopAllVoice(const Pool& pool) {
    if (!pool) return;
    for (int id : allPlayingVoiceIds) pool->StopPlayingClip(id);
}

int SoundEffect::PlayMusic(const Pool& pool, Clip clip, float volume) {
    if (!HasPool(pool)) return 0;
    // The name must be read before the clip is moved into the pool, because the moved-from pointer
    // is empty and would give no name.
    std::string name = NameOf(clip);
    if (lastPlayingMusicId != kNone) {
        if (!lastPlayingMusicName.empty() && lastPlayingMusicName == name) return kNone;
        StopMusic(pool, lastPlayingMusicId);
    }
    int id = pool->PlayMusicClip(std::move(clip), volume);
    lastPlayingMusicName = std::move(name);
    lastPlayingMusicId = id;
    allPlayingMusicIds.push_back(id);
    return id;
}

void SoundEffect::StopMusic(const Pool& pool, int indexOfAudio) {
    if (!pool) return;
    // Clearing the name lets PlayMusic start the same clip again after a stop; otherwise its name
    // check would answer kNone.
    lastPlayingMusicName.clear();
    RemoveCode(allPlayingMusicIds, indexOfAudio);
    pool->StopPlayingMusicClip(indexOfAudio);
}

void SoundEffect::StopAllMusic(const Pool& pool) {
    if (!pool) return;
    for (int id : allPlayingMusicIds) pool->StopPlayingMusicClip(id);
}

void SoundEffect::MuteMusic(const Pool& pool, bool enabled) {
    if (pool) pool->SetMusicEnabled(enabled);
}

void SoundEffect::MuteSound(const Pool& pool, bool enabled) {
    if (pool) pool->SetSoundEnabled(enabled);
}

}  // namespace frame
