/*
 * Registers a marker component with no stored fields or behaviour.
 */
#include "world/ThemedMark.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(ThemedMark, "Sandbox.Gameplay.Themes.ThemedMark") {}

}  // namespace world
