/*
 * Compares the themed mode with the flag once, at creation, and destroys the object when they
 * differ: with the mode off, an object whose flag is true goes.
 */
#include "world/ObjectSwitcherByTheme.h"

#include "engine/scene/Reflection.h"
#include "world/ThemedLoading.h"

namespace world {

ENGINE_REGISTER(ObjectSwitcherByTheme, "Sandbox.Gameplay.Themes.ObjectSwitcherByTheme") {
    t.Field("_isThemedObject", &ObjectSwitcherByTheme::_isThemedObject);
}

void ObjectSwitcherByTheme::OnCreate() {
    if (themed::IsOn() != _isThemedObject) engine::Object::Destroy(object());
}

}  // namespace world
