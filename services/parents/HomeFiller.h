#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "services/parents/PageFiller.h"

namespace services {

class ProductsContent;

// The products page: one image block and one text block per promo slot; blocks past the
// promos are hidden. Galleries are filled together once the last gallery picture arrived.
class HomeFiller : public PageFiller {
    ENGINE_REFLECT(HomeFiller);

public:
    std::vector<engine::Transform> _imageBlocks;
    std::vector<engine::Transform> _textBlocks;
    // Icon objects by icon path; buttons by the address they open.
    std::map<std::string, engine::Object> _buttons;
    std::map<std::string, engine::Object> _buttons2;
    int _galleryImageCount = 0;

    void Init() override;
    void OnUpdate(const std::shared_ptr<engine::Texture>& texture);
    void OnUpdateGallery(const std::shared_ptr<engine::Texture>& texture);

private:
    void SetUpButton(engine::Transform button, const std::string& url);
    std::shared_ptr<ProductsContent> Content() const;

    std::map<std::uint64_t, engine::EventToken> clickTokens_;
};

}  // namespace services
