#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Tween.h"
#include "frame/audio/AudioPlayer.h"

namespace frame {

// The panel that tells the child a part of the house is not ready yet. It scales in and out;
// a request while it animates is ignored.
class ComingSoonPopup : public engine::Component {
    ENGINE_REFLECT(ComingSoonPopup);

public:
    static constexpr float s_scaleDuration = 0.3f;

    engine::Transform _window;
    engine::Ref<AudioPlayer> _hideAudioPlayer;

    // Raised with the popup's new state every time it is switched on or off.
    engine::Event<bool> OnIsActiveChanged;

    virtual void Show();
    virtual void Hide();
    // Off at once, whatever animation runs.
    virtual void ForceHide();
    void SetActive(bool isActive);
    bool IsAnimating() const { return _activeAnimation.IsActive(); }

private:
    engine::Tween _activeAnimation;
};

}  // namespace frame
