/*
 * Registers the configuration asset's type, with no fields of its own.
 */
#include "toolkit/ui/UIKitConfig.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(UIKitConfig, "WendaKolpUtils.WKToolkitUIElements.UIKit.UIKitConfig") {}

}  // namespace toolkit
