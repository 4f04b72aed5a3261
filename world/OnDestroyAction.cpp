/*
 * Raises its event from its own destruction and passes itself, so a listener following several
 * objects can tell which one went.
 */
#include "world/OnDestroyAction.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(OnDestroyAction, "Sandbox.Gameplay.Playroom.OnDestroyAction") {}

void OnDestroyAction::OnDestroy() {
    if (!_onDestroyed.Empty()) _onDestroyed.Invoke(*this);
}

}  // namespace world
