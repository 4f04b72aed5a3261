#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Tween.h"

namespace engine { class UiImage; }

namespace toolkit {

// A spinning loading circle that hides itself 10 s after it was shown, unless it was shown
// or hidden again meanwhile.
class Preloader : public engine::Component {
    ENGINE_REFLECT(Preloader);

public:
    static constexpr float kAutoHideSeconds = 10;
    static constexpr float kFadeSeconds = 0.3f;

    float _speed = 1;
    engine::Transform _circle;

    void Show();
    void Hide();

private:
    void StartRotation();
    void KillFades();
    engine::Ref<engine::UiImage> OwnImage() const;
    engine::Ref<engine::UiImage> CircleImage() const;

    engine::Sequence autoHide_;
};

}  // namespace toolkit
