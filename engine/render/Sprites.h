#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Sprite;

// Sprites by asset path, loaded once and shared while in use.
class Sprites {
public:
    // "Rooms/Kitchen/table" under the assets folder, or under its resources folder; without an
    // extension .png, .jpg and .jpeg are tried. When there is no such picture the sprite is a
    // stand-in of standInSize pixels named after the file: never none. A "#WxH" ending sets that
    // size ("Rooms/Kitchen/table#320x180"), so authored references can carry it. A path without a
    // file of its own that PictureMap names ("Rooms/Kitchen/table") is that picture, fitted into the
    // stand-in's size with its shape kept and read once. Assets::Load<Sprite> comes here.
    static std::shared_ptr<Sprite> Load(std::string_view path, Vector2 standInSize = {100, 100},
                                        Vector2 pivot = {0.5f, 0.5f});
    // The folder paths are read from; the assets folder unless set.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();
    // Forgets what was loaded (sprites in use stay alive).
    static void Clear();
};

}  // namespace engine
