/*
 * Registers CellProp under EventObject, with no fields of its own.
 */
#include "objects/props/CellProp.h"

#include "engine/scene/Reflection.h"

namespace objects::props {

ENGINE_REGISTER(CellProp, "Sandbox.Gameplay.CellProp") { t.Base<world::EventObject>(); }

}  // namespace objects::props
