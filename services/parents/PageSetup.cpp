/*
 * Keeps the settings a page is handed in a protected member, where derived pages can reach them.
 */
#include "services/parents/PageSetup.h"

#include "engine/scene/Reflection.h"
#include "services/parents/ForParentsSettings.h"

namespace services {

ENGINE_REGISTER(PageSetup, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.Pages.PageSetup") {}

void PageSetup::SetUpPage(std::shared_ptr<ForParentsSettings> settings) { _settings = std::move(settings); }

}  // namespace services
