/*
 * Registers the puzzle's completion flag as a reflected field.
 */
#include "world/MiniGame.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(MiniGame, "Sandbox.Gameplay.MiniGame") { t.Field("_isComplited", &MiniGame::_isComplited); }

}  // namespace world
