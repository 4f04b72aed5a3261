#pragma once
#include <memory>
#include <string>

#include "engine/scene/Reflect.h"
#include "services/parents/IParentalContent.h"
#include "services/parents/ImageData.h"

namespace services {

// The home page: heading, text and picture.
class HomeContent : public IParentalContent {
    ENGINE_REFLECT(HomeContent);

public:
    std::string Heading;
    std::string Paragraph;
    std::shared_ptr<ImageData> ImgData;

    void SetPageContent(const ForParentsData& data) override;
};

}  // namespace services
