#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// A popup that starts hidden and scales its window in and out.
class Popup : public engine::Component {
    ENGINE_REFLECT(Popup);

public:
    static constexpr float kSeconds = 0.3f;

    engine::Transform _window;

    void OnCreate() override;
    virtual void Show();
    virtual void Hide();
};

}  // namespace toolkit
