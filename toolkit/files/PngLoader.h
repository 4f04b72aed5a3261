#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

namespace toolkit {

// Pictures cached as files (PNG, or JPEG) read back into textures.
class PngLoader {
public:
    // None, quietly, when the file does not exist; none, logged, when it does not decode. The
    // texture takes the picture's size and is named after the file; the caller owns it.
    static std::shared_ptr<engine::Texture> Load(const std::string& filePath);

    // The last '/'-separated segment up to its first '.': "cache/app.icon.png" is "app".
    static std::string TextureName(std::string_view filePath);
};

}  // namespace toolkit
