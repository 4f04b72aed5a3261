#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "services/parents/IParentalContent.h"
#include "services/parents/ImageData.h"

namespace services {

struct PromoData;

// One block of the products page.
class PromoBlockContent {
    ENGINE_REFLECT(PromoBlockContent);

public:
    std::string Heading;
    std::string Paragraph;
    std::string ButtonName;
    std::string ButtonClickUrl;
    // None when the block has a plain text button.
    std::shared_ptr<ImageData> ButtonIconData;
    std::vector<std::shared_ptr<ImageData>> Gallery;

    void SetContent(const PromoData& promo);
    // One entry per gallery reference, in order; none for a picture not loaded.
    std::vector<std::shared_ptr<engine::Texture>> GetGalleryContent() const;
};

// The products page: one block per promo of the content.
class ProductsContent : public IParentalContent {
    ENGINE_REFLECT(ProductsContent);

public:
    std::vector<PromoBlockContent> Promos;

    void SetPageContent(const ForParentsData& data) override;
};

}  // namespace services
