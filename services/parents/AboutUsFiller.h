#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "services/parents/PageFiller.h"

namespace engine {
class Label;
class UiImage;
}  // namespace engine

namespace services {

class ImageData;

// The home page: heading, text with its links, and the picture once it arrives.
class AboutUsFiller : public PageFiller {
    ENGINE_REFLECT(AboutUsFiller);

public:
    engine::Ref<engine::Label> _heading;
    engine::Ref<engine::Label> _paragraph;
    engine::Ref<engine::UiImage> _image;

    void Init() override;
    void OnUpdate(const std::shared_ptr<engine::Texture>& texture);

private:
    std::shared_ptr<ImageData> picture_;
};

}  // namespace services
