/*
 * Deactivates its own object in OnCreate, so it stays off until other code activates it.
 */
#include "toolkit/animated/DebugBehavior.h"

#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(DebugBehavior, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.DebugBehavior") {}

void DebugBehavior::OnCreate() { object().SetActive(false); }

}  // namespace toolkit
