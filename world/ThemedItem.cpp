#include "world/ThemedItem.h"

#include "engine/scene/Reflection.h"
#include "world/ThemedMark.h"

namespace world {

ENGINE_REGISTER(ThemedItem, "Sandbox.Gameplay.Themes.ThemedItem") {}
ENGINE_REGISTER(ThemedMark, "Sandbox.Gameplay.Themes.ThemedMark") {}

}  // namespace world
