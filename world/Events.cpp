/*
 * Holds one event, made on the first call and shared by all callers.
 */
#include "world/Events.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(Events, "Sandbox.Gameplay.Events") {}

engine::Event<>& Events::OnProblemIsSolved() {
    static engine::Event<> event;
    return event;
}

}  // namespace world
