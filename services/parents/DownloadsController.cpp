/*
 * Registers the page root with PageSetup as its base and no extra fields.
 */
#include "services/parents/DownloadsController.h"

#include "engine/scene/Reflection.h"

namespace services {

ENGINE_REGISTER(DownloadsController, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.Pages.DownloadsController") {
    t.Base<PageSetup>();
}

}  // namespace services
