/*
 * Turns the thematic mode off as soon as an object carrying this component is created.
 */
#include "world/ThemeDisabler.h"

#include "engine/scene/Reflection.h"
#include "frame/services/ThematicMode.h"

namespace world {

ENGINE_REGISTER(ThemeDisabler, "Sandbox.Gameplay.Themes.ThemeDisabler") {}

void ThemeDisabler::OnCreate() {
    frame::ThematicMode::DisableThematicMode();
}

}  // namespace world
