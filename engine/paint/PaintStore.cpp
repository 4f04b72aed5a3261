/*
 * Saves and loads painted textures as PNG files. Each operation first turns the name into a path
 * with PathOf, which logs a refusal, so the callers just return false. Load checks everything it
 * can before it hands the pixels to the texture.
 */
#include "engine/paint/PaintStore.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/SafePath.h"

#include <string>

namespace engine {
namespace {

std::string Quoted(std::string_view text) {
    std::string out = "'";
    out.append(text).append("'");
    return out;
}

}  // namespace

std::optional<std::filesystem::path> PaintStore::PathOf(std::string_view name) {
    std::string file(name);
    file.append(".png");
    // The bare name must pass as well, not only the name with its extension.
    if (!SafePath::IsPlainFileName(name) || !SafePath::IsPlainFileName(file)) {
        Log::Error("Paint store: refused the name " + Quoted(name) + ", which is not a plain file name");
        return std::nullopt;
    }
    std::string relative = "paint/";
    relative.append(file);
    auto path = Files::PersistentPath(relative);
    if (!path) Log::Error("Paint store: refused the name " + Quoted(name));
    return path;
}

bool PaintStore::Save(std::string_view name, const PaintTexture& texture) {
    auto path = PathOf(name);
    if (!path) return false;
    // Refused before anything is written, so an earlier file under this name stays as it was.
    if (texture.GetImage().Empty()) {
        Log::Error("Paint store: nothing to save under " + Quoted(name) + ", the texture has no pixels");
        return false;
    }
    auto png = Image::EncodePng(texture.GetImage());
    if (!png) {
        Log::Error("Paint store: cannot encode " + Quoted(name));
        return false;
    }
    return Files::WriteBytes(*path, *png);
}

bool PaintStore::Load(std::string_view name, PaintTexture& texture) {
    auto path = PathOf(name);
    // A missing file is an ordinary case and returns without a log line.
    if (!path || !Files::Exists(*path)) return false;
    auto bytes = Files::ReadBytes(*path);
    if (!bytes) return false;
    auto decoded = Image::DecodePng(*bytes);
    if (!decoded) {
        Log::Error("Paint store: " + Quoted(name) + " does not decode: " + decoded.error);
        return false;
    }
    const Image& image = *decoded.image;
    // A texture without a size takes that of the file; a 64 x 64 one refuses a 32 x 32 file.
    bool sized = texture.Width() > 0 && texture.Height() > 0;
    if (sized && (image.width != texture.Width() || image.height != texture.Height())) {
        std::string line = "Paint store: " + Quoted(name) + " is ";
        line.append(std::to_string(image.width)).append("x").append(std::to_string(image.height));
        line.append(", the texture ").append(std::to_string(texture.Width())).append("x");
        line.append(std::to_string(texture.Height())).append("; not loaded");
        Log::Warning(line);
        return false;
    }
    // The pixels are moved out, so image must not be read after this. SetImage recounts the
    // changed pixels and marks the whole texture dirty.
    return texture.SetImage(std::move(*decoded.image));
}

bool PaintStore::Exists(std::string_view name) {
    auto path = PathOf(name);
    return path && Files::Exists(*path);
}

bool PaintStore::Delete(std::string_view name) {
    auto path = PathOf(name);
    // A refused name gives false without touching the disk.
    return path && Files::DeleteFile(*path);
}

}  // namespace engine
