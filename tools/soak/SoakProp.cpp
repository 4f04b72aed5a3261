/*
 * Registers SoakProp for reflection, with world::EventObject as its base.
 */
#include "tools/soak/SoakProp.h"

#include "engine/scene/Reflection.h"

namespace soak {

ENGINE_REGISTER(SoakProp, "Sandbox.Soak.SoakProp") { t.Base<world::EventObject>(); }

}  // namespace soak
