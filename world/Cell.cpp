#include "world/Cell.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(Cell, "Sandbox.Gameplay.Cell") {}

}  // namespace world
