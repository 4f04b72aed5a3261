/*
 * Registers the character list as a field, so the asset's data can fill it.
 */
#include "world/ShelfContentCharacters.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(ShelfContentCharacters, "Sandbox.Gameplay.ShelfContentCharacters") {
    t.Field("_characters", &ShelfContentCharacters::_characters);
}

}  // namespace world
