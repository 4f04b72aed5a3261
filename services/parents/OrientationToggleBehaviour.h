#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "toolkit/events/GameEvent.h"
#include "toolkit/ui/StateButton.h"

namespace services {

// The settings page's pair of orientation buttons: one of them is always the pressed one, and
// pressing the other swaps them and raises the orientation event.
class OrientationToggleBehaviour : public engine::Component {
    ENGINE_REFLECT(OrientationToggleBehaviour);

public:
    static constexpr const char* kHorizontal = "horizontal";

    engine::Ref<toolkit::StateButton> _buttonVertical;
    engine::Ref<toolkit::StateButton> _buttonHorizontal;
    std::shared_ptr<toolkit::GameEvent> _orientationEvent;

    void Start() override;
    void Toggle(engine::Ref<toolkit::StateButton> button);
};

}  // namespace services
