#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Where an authored picture name finds its picture in the clip-art folder.
struct MappedPicture {
    std::string path;             // inside the folder, with its .png or .svg extension
    Color tint = Color::White();  // multiplies the picture's colours
    float scale = 1;              // of the picture fitted into the size it is drawn at
};

// Authored picture names ("sprites/loading/toy_ball", the sprite path without its "#WxH") drawn
// with pictures of a clip-art folder installed on the machine, never shipped with the game.
// Read from config/pictures.json under the assets folder on first use:
//   {"folder": "/usr/share/...", "pictures": {"sprites/loading/toy_ball": {"path": "sports/ball.png"}}}
// with "tint" ([r, g, b] or [r, g, b, a]) and "scale" optional. SANDBOX_PICTURES_DIR, when set,
// names another folder; so does SetFolder, which tests use.
class PictureMap {
public:
    // None when the name is not mapped.
    static std::optional<MappedPicture> Find(std::string_view name);
    // The entry's file; none when its path would leave the folder.
    static std::optional<std::filesystem::path> FileOf(const MappedPicture& picture);

    static std::filesystem::path Folder();
    static void SetFolder(std::filesystem::path folder);
    // Replaces the map with the one in file (the folder it names too, unless one was set).
    // False, logged, when the file does not read; the map is then empty.
    static bool Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
    // Forgets the map and the folder set; both are read again on next use.
    static void Clear();
};

}  // namespace engine
