#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "frame/audio/IAudioController.h"
#include "frame/audio/IMusicPlayer.h"

namespace engine {
class AudioClip;
}

namespace frame {

// The menu and game melodies and the live music switch. The component only hands the pool
// over when it starts; all state is static and outlives the object, which goes with its scene.
class BackgroundMusic : public engine::Component {
    ENGINE_REFLECT(BackgroundMusic);

public:
    static constexpr int kNone = -1111;

    static inline std::shared_ptr<IMusicPlayer> iMusicPlayer;
    static inline std::shared_ptr<IAudioController> iAudioController;
    static inline int menuBgMusicID = kNone;
    static inline int gameBgMusicID = kNone;
    static inline std::shared_ptr<engine::AudioClip> menuMelody;
    static inline std::shared_ptr<engine::AudioClip> gameMelody;
    static inline engine::Ref<BackgroundMusic> _instance;
    // Raised by MuteBackgroundMusic with the pool's music switch.
    static inline engine::Event<bool> SoundEndableSwitched;

    void Start() override;

    static void PlayMainMenuBackgroundMusic(const std::string& pathToMenuMelodyFromResources);
    static void PlayMainMenuBackgroundMusic(std::shared_ptr<engine::AudioClip> clip);
    static void PlayGameBackgroundMusic(std::shared_ptr<engine::AudioClip> clip);
    static void PlayGameBackgroundMusic(const std::string& pathToGameMelodyFromResources);
    static void PauseAllBackgroundMusics();
    // Music switch = !mute on the pool, kept across runs.
    static void MuteBackgroundMusic(bool mute);
    static bool IsBackgroundMusicMuted();
    static void SetVolume(float value);
    static void SoundVolume(float value);
};

}  // namespace frame
