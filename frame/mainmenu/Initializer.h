#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "frame/popups/QuitGamePopup.h"

namespace frame {

// The main menu's start-up: input, quality and frame rate, the menu audio snapshot, the
// rate-us prompt, and the back key that opens the quit popup.
class Initializer : public engine::Component {
    ENGINE_REFLECT(Initializer);

public:
    static constexpr int kFrameRate = 60;
    static constexpr int kLowMemoryFrameRate = 30;
    static constexpr int kLowMemoryMb = 2048;

    // The device's vertical-sync and anti-aliasing switches; the engine has none, so they are
    // kept here.
    struct QualitySettings {
        int vSyncCount = 1;
        int antiAliasing = 2;
    };
    static QualitySettings& Quality();

    // The menu's frame rate on a device with this much system memory.
    static int FrameRateFor(int memoryMb);

    engine::Ref<QuitGamePopup> _quitGame;
    engine::AssetRef<engine::AudioMixerSnapshot> _menu;

    // The back key: the quit popup, unless the themed offer is showing.
    void ShowPopup();

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace frame
