/*
 * Registers a page's label, icon and template under fixed names, through which reflection reaches
 * them.
 */
#include "services/parents/PageData.h"

#include "engine/scene/Reflection.h"

namespace services {

ENGINE_REGISTER(PageData, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.PageData") {
    t.Field("Name", &PageData::Name);
    t.Field("MenuIcon", &PageData::MenuIcon);
    t.Field("Content", &PageData::Content);
}

}  // namespace services
