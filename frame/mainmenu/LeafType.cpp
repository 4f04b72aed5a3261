/*
 * Registers the fields of a leaf kind, so that reflection can reach them by name.
 */
#include "frame/mainmenu/LeafType.h"

#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(LeafType, "WendaKolp.Structure.MainMenu.LeafType") {
    t.Field("sprite", &LeafType::sprite);
    t.Field("minSize", &LeafType::minSize);
    t.Field("maxSize", &LeafType::maxSize);
}

}  // namespace frame
