#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/WiredEvent.h"
#include "engine/task/Routine.h"

namespace toolkit {

// Raises its event a set time after each InvokeAction; ResetActionDelay stops only the wait
// started last.
class PostponedAction : public engine::Component {
    ENGINE_REFLECT(PostponedAction);

public:
    float _delay = 1;
    engine::WiredEvent _actionResponse;

    void InvokeAction();
    void ResetActionDelay();

private:
    engine::Routine RaiseAfterDelay();

    engine::RoutineHandle lastRoutine_;
};

}  // namespace toolkit
