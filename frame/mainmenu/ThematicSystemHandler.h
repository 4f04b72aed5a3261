#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "frame/scenes/IScenesManager.h"
#include "frame/services/IThemeService.h"

namespace frame {

// The menu's side of the themed-mode offer: quiets the menu characters while the offer shows,
// and reloads the menu when it closes with the themed mode on, so the themed characters load.
class ThematicSystemHandler : public engine::Component {
    ENGINE_REFLECT(ThematicSystemHandler);

public:
    std::vector<engine::Ref<engine::AudioSource>> _charactersAudio;
    float _defaultVolume = 0.9f;

    // True when the offer opens, false when it closes.
    engine::Event<bool> OnThematicPopapActiveChanged;

    void PopupOpened();
    void PopupClosed();
    void MuteMenuAudio();
    void UnmuteMenuAudio();
    void ReloadScene();

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetCharactersVolume(float volume);

    std::shared_ptr<IScenesManager> _scenesManager;
    std::shared_ptr<IThemeService> _themeService;
};

}  // namespace frame
