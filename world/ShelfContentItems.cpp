/*
 * Registers the shelf's item list so the asset's data can fill it.
 */
#include "world/ShelfContentItems.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(ShelfContentItems, "Sandbox.Gameplay.ShelfContentItems") { t.Field("_items", &ShelfContentItems::_items); }

}  // namespace world
