/*
 * Registers the ingredient's name as a reflected field of its component.
 */
#include "rooms/kitchen/Ingredient.h"

#include "engine/scene/Reflection.h"

namespace kitchen {

ENGINE_REGISTER(Ingredient, "Sandbox.Gameplay.Kichen.Ingredient") { t.Field("_name", &Ingredient::_name); }

}  // namespace kitchen
