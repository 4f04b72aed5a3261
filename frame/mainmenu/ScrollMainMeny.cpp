/*
 * Registers a component type that has no fields to fill.
 */
#include "frame/mainmenu/ScrollMainMeny.h"

#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(ScrollMainMeny, "WendaKolp.Structure.MainMenu.ScrollMainMeny") {}

}  // namespace frame
