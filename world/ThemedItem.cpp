#include "world/ThemedItem.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(ThemedItem, "Sandbox.Gameplay.Themes.ThemedItem") {}

}  // namespace world
