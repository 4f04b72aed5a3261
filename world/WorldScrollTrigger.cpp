/*
 * Registers a component without stored fields; its pressed flag is static, shared by all
 * instances.
 */
#include "world/WorldScrollTrigger.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(WorldScrollTrigger, "Sandbox.Gameplay.WorldScrollTrigger") {}

}  // namespace world
