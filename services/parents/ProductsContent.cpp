/*
 * Turns the loaded promos into the blocks of the products page. SetPageContent fits the block list
 * to the data, lets each block copy its promo, then raises OnUpdate once, when the whole list is
 * ready to be read.
 */
#include "services/parents/ProductsContent.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "services/parents/ForParentsData.h"

namespace services {

ENGINE_REGISTER(PromoBlockContent, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.PromoBlockContent") {
    t.Field("Heading", &PromoBlockContent::Heading);
    t.Field("Paragraph", &PromoBlockContent::Paragraph);
    t.Field("ButtonName", &PromoBlockContent::ButtonName);
    t.Field("ButtonClickUrl", &PromoBlockContent::ButtonClickUrl);
}

ENGINE_REGISTER(ProductsContent, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.ProductsContent") {
    t.Field("Promos", &ProductsContent::Promos);
}

void PromoBlockContent::SetContent(const PromoData& promo) {
    Heading = promo.Title;
    Paragraph = promo.Description;
    ButtonName = promo.ButtonTitle;
    ButtonClickUrl = promo.ButtonUrl;
    Gallery = promo.Attachments;
    // Without an icon checksum the reference is cleared, so a reused block doesn't keep the icon
    // of its former promo.
    ButtonIconData = promo.ButtonIconMd5 ? promo.ButtonImgData : nullptr;
}

std::vector<std::shared_ptr<engine::Texture>> PromoBlockContent::GetGalleryContent() const {
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    pictures.reserve(Gallery.size());
    // Missing pictures stay in the list as null, which keeps the indices equal to those in
    // Gallery.
    for (const auto& picture : Gallery) pictures.push_back(picture ? picture->Texture : nullptr);
    return pictures;
}

void ProductsContent::SetPageContent(const ForParentsData& data) {
    // Existing blocks are reused: with 5 blocks and 3 promos the last 2 are dropped here, while
    // with 2 blocks and 3 promos the loop appends one at i = 2.
    if (Promos.size() > data.ProductsData.size()) Promos.resize(data.ProductsData.size());
    for (std::size_t i = 0; i < data.ProductsData.size(); ++i) {
        if (Promos.size() == i) Promos.emplace_back();
        Promos[i].SetContent(data.ProductsData[i]);
        // An empty heading is only logged; the block stays in the list.
        if (Promos[i].Heading.empty()) engine::Log::Error("Promos[" + std::to_string(i) + "] has came empty!");
    }
    OnUpdate.Invoke();
}

}  // namespace services
