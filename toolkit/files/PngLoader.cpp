#include "toolkit/files/PngLoader.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Image.h"
#include "engine/render/Texture.h"

namespace toolkit {

std::shared_ptr<engine::Texture> PngLoader::Load(const std::string& filePath) {
    if (!engine::Files::Exists(filePath)) return nullptr;
    auto bytes = engine::Files::ReadBytes(filePath);
    if (!bytes) return nullptr;  // logged by ReadBytes
    auto decoded = engine::Image::Decode(*bytes);
    if (!decoded) {
        // A damaged cache file must read as no picture, not as a blank one.
        engine::Log::Warning("LoadPNG: " + filePath + " is not a picture: " + decoded.error);
        return nullptr;
    }
    return engine::Texture::FromImage(std::move(*decoded.image), TextureName(filePath));
}

std::string PngLoader::TextureName(std::string_view filePath) {
    auto slash = filePath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? filePath : filePath.substr(slash + 1);
    return std::string(name.substr(0, name.find('.')));
}

}  // namespace toolkit
