/*
 * Copies the home page's texts into an asset, shares its picture object, and raises the event last
 * so that listeners find all three new values in place.
 */
#include "services/parents/HomeContent.h"

#include "engine/scene/Reflection.h"
#include "services/parents/ForParentsData.h"

namespace services {

ENGINE_REGISTER(HomeContent, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.HomeContent") {
    t.Field("Heading", &HomeContent::Heading);
    t.Field("Paragraph", &HomeContent::Paragraph);
}

void HomeContent::SetPageContent(const ForParentsData& data) {
    Heading = data.HomeData->Title;
    Paragraph = data.HomeData->Description;
    ImgData = data.HomeData;
    OnUpdate.Invoke();
}

}  // namespace services
