/*
 * Registers the canvas component and its overlay field with the engine's reflection.
 */
#include "world/GameplayCanvas.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(GameplayCanvas, "Sandbox.Gameplay.GameplayCanvas") {
    t.Field("_blockerDuringExit", &GameplayCanvas::_blockerDuringExit);
}

}  // namespace world
