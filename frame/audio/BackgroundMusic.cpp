/*
 * Switches between a menu and a game melody on the shared pool, keeping for each the clip and the
 * audio code of its last play. Starting one silences the other, but not in the same way: the menu
 * melody is paused and can be resumed under its code, whereas the game melody is stopped. Until
 * Start has handed over a pool, the calls do nothing beyond remembering clips.
 */
#include "frame/audio/BackgroundMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/scene/Reflection.h"
#include "frame/audio/AudioManager.h"

namespace frame {
namespace {

// Destroying components clears none of this static state, so a reset empties it by hand. A
// leftover menu code with the same clip would otherwise be resumed instead of played afresh.
const bool kResetRegistered = (engine::Engine::AddResetHook([] {
                                   BackgroundMusic::iMusicPlayer.reset();
                                   BackgroundMusic::iAudioController.reset();
                                   BackgroundMusic::menuBgMusicID = BackgroundMusic::kNone;
                                   BackgroundMusic::gameBgMusicID = BackgroundMusic::kNone;
                                   BackgroundMusic::menuMelody.reset();
                                   BackgroundMusic::gameMelody.reset();
                                   BackgroundMusic::_instance.Reset();
                                   BackgroundMusic::SoundEndableSwitched.Clear();
                               }),
                               true);

bool IsSet(int code) { return code != BackgroundMusic::kNone; }

}  // namespace

ENGINE_REGISTER(BackgroundMusic, "SoundManager.Audio.BackgroundMusic") {}

void BackgroundMusic::Start() {
    // Both pointers are views of one pool. A pair already set is kept; if there was no pool yet,
    // the next Start tries again.
    if (!iMusicPlayer || !iAudioController) {
        iMusicPlayer = AudioManager::audioController;
        iAudioController = AudioManager::audioController;
    }
    if (!_instance) _instance = engine::Ref<BackgroundMusic>(this);
}

void BackgroundMusic::PlayMainMenuBackgroundMusic(const std::string& pathToMenuMelodyFromResources) {
    PlayMainMenuBackgroundMusic(engine::AudioClip::Load(pathToMenuMelodyFromResources));
}

void BackgroundMusic::PlayMainMenuBackgroundMusic(std::shared_ptr<engine::AudioClip> clip) {
    if (!clip) return;
    if (IsSet(gameBgMusicID) && iMusicPlayer) iMusicPlayer->StopPlayingMusicClip(gameBgMusicID);
    // Clips are compared by pointer. The same clip with a known code is only resumed; a different
    // clip first stops the old code, because the play below overwrites it.
    if (clip != menuMelody) {
        if (IsSet(menuBgMusicID) && iMusicPlayer) iMusicPlayer->StopPlayingMusicClip(menuBgMusicID);
        menuMelody = std::move(clip);
    } else if (IsSet(menuBgMusicID)) {
        if (iMusicPlayer) iMusicPlayer->ResumeClipIfInPause(menuBgMusicID);
        return;
    }
    if (iMusicPlayer) menuBgMusicID = iMusicPlayer->PlayMusicClip(menuMelody, 1.0f);
}

void BackgroundMusic::PlayGameBackgroundMusic(std::shared_ptr<engine::AudioClip> clip) {
    // A null clip means the melody of the last call; only when none was ever given does the call
    // end here.
    if (clip) gameMelody = std::move(clip);
    if (!gameMelody) return;
    // The menu melody is paused before the check below, so it falls silent also when the game
    // melody is already playing and no new play is started.
    if (IsSet(menuBgMusicID) && iMusicPlayer) iMusicPlayer->PausePlayingClip(menuBgMusicID);
    if (!iMusicPlayer || iMusicPlayer->IsMusicClipCodePlaying(gameBgMusicID)) return;
    gameBgMusicID = iMusicPlayer->PlayMusicClip(gameMelody, 1.0f);
}

void BackgroundMusic::PlayGameBackgroundMusic(const std::string& pathToGameMelodyFromResources) {
    PlayGameBackgroundMusic(engine::AudioClip::Load(pathToGameMelodyFromResources));
}

void BackgroundMusic::PauseAllBackgroundMusics() {
    if (!iMusicPlayer) return;
    if (IsSet(menuBgMusicID)) iMusicPlayer->PausePlayingClip(menuBgMusicID);
    if (IsSet(gameBgMusicID)) iMusicPlayer->PausePlayingClip(gameBgMusicID);
}

void BackgroundMusic::MuteBackgroundMusic(bool mute) {
    if (!iAudioController) return;
    iAudioController->SetMusicEnabled(!mute);
    // Listeners get the switch as read back from the pool, which is the opposite of the argument:
    // muting with true reports false.
    if (!SoundEndableSwitched.Empty()) SoundEndableSwitched.Invoke(iAudioController->IsMusicEnabled());
}

// With no pool handed over yet, the answer is false, not muted.
bool BackgroundMusic::IsBackgroundMusicMuted() { return iAudioController && !iAudioController->IsMusicEnabled(); }

void BackgroundMusic::SetVolume(float value) {
    if (iAudioController) iAudioController->SetMusicVolume(value);
}

void BackgroundMusic::SoundVolume(float value) {
    if (iAudioController) iAudioController->SetSoundVolume(value);
}

}  // namespace frame
