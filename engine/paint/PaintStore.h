#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/paint/PaintTexture.h"

namespace engine {

// Painted textures kept across runs by name, as PNG files in the "paint" folder of the
// persistent data folder ("<name>.png"). A name must be a plain file name (SafePath);
// anything else is refused and logged.
class PaintStore {
public:
    static std::optional<std::filesystem::path> PathOf(std::string_view name);

    static bool Save(std::string_view name, const PaintTexture& texture);
    // False, with the texture unchanged, when nothing is stored under name (not logged), or
    // when the file does not decode or, for a texture that has a size, has another size.
    static bool Load(std::string_view name, PaintTexture& texture);
    static bool Exists(std::string_view name);
    // True when nothing is stored under name afterwards.
    static bool Delete(std::string_view name);
};

}  // namespace engine
