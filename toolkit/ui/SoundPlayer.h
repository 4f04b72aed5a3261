#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "toolkit/ui/UIKitSounds.h"

namespace engine { class Button; }

namespace toolkit {

// Plays the kit's click as an interface sound and can hold a callback until the click has
// been heard (0.4 s), so a screen change or a link does not cut the sound off.
class SoundPlayer : public engine::Component {
    ENGINE_REFLECT(SoundPlayer);

public:
    static constexpr float kClickLength = 0.4f;

    std::shared_ptr<UIKitSounds> _uiSounds;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void PlayClickSound();
    // Ignored entirely while an earlier callback still waits; the callback runs when the
    // click's wait ends, on a later frame.
    void PlayClickSound(std::function<void()> onFinishCallback);

    bool IsPlaying() const { return _isPlaying; }
    bool HasWaitingCallback() const { return static_cast<bool>(_clickCallback); }

private:
    engine::Routine WaitForClickEnd();

    std::function<void()> _clickCallback;
    bool _isPlaying = false;
    bool warnedNoSounds_ = false;
    engine::Ref<engine::Button> button_;
    engine::EventToken clickListener_ = 0;
};

}  // namespace toolkit
