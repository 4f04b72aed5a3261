#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Texture.h"

namespace services {

// A picture of the parents' content: its hash and its path below the picture root, and the
// picture once it has been loaded or downloaded.
class ImageData {
public:
    ImageData() = default;
    ImageData(std::string md5, std::string path) : Md5Hash(std::move(md5)), ImgPath(std::move(path)) {}
    virtual ~ImageData() = default;

    std::string Md5Hash;
    std::string ImgPath;
    std::shared_ptr<engine::Texture> Texture;
    engine::Event<std::shared_ptr<engine::Texture>> OnUpdate;

    // Keeps the picture, names it after the path (icon buttons are found by it) and tells the
    // listeners.
    void SetTexture(std::shared_ptr<engine::Texture> texture);
};

}  // namespace services
