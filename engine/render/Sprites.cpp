#include "engine/render/Sprites.h"

#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/SafePath.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Assets.h"

namespace engine {
namespace {

struct SpriteCache {
    std::optional<std::filesystem::path> root;
    std::unordered_map<std::string, std::weak_ptr<Sprite>> loaded;
};

SpriteCache& C() {
    static auto* c = new SpriteCache();
    return *c;
}

const bool g_registered = [] {
    Engine::AddResetHook([] { Sprites::Clear(); });
    // Every well-formed path resolves: an absent picture is a stand-in, not a broken reference.
    Assets::RegisterLoader<Sprite>(
        [](const std::string& path) { return Sprites::Load(path); },
        [](const std::string& path) { return SafePath::Join(Sprites::Root(), path).has_value(); });
    return true;
}();

// "path#WxH" gives the size of the picture's stand-in in pixels.
std::string_view SplitSize(std::string_view path, Vector2& size) {
    auto hash = path.rfind('#');
    if (hash == std::string_view::npos) return path;
    std::string_view dims = path.substr(hash + 1);
    auto x = dims.find('x');
    if (x == std::string_view::npos) return path;
    float w = 0, h = 0;
    auto r1 = std::from_chars(dims.data(), dims.data() + x, w);
    auto r2 = std::from_chars(dims.data() + x + 1, dims.data() + dims.size(), h);
    if (r1.ec != std::errc() || r1.ptr != dims.data() + x || r2.ec != std::errc() ||
        r2.ptr != dims.data() + dims.size() || w <= 0 || h <= 0)
        return path;
    size = {w, h};
    return path.substr(0, hash);
}

std::optional<std::filesystem::path> Find(std::string_view path) {
    std::error_code ec;
    const std::filesystem::path root = Sprites::Root();
    bool hasExtension = std::filesystem::path(std::string(path)).has_extension();
    for (const auto& base : {root, root / "resources"}) {
        auto joined = SafePath::Join(base, path);
        if (!joined) return std::nullopt;  // a path that leaves the folder is refused outright
        if (hasExtension && std::filesystem::is_regular_file(*joined, ec)) return joined;
        for (const char* ext : {".png", ".jpg", ".jpeg"}) {
            auto candidate = *joined;
            candidate += ext;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    // Pictures that came with a downloaded bundle.
    std::string relative(path);
    for (std::string ext : {std::string(), std::string(".png"), std::string(".jpg"), std::string(".jpeg")}) {
        if (hasExtension && !ext.empty()) break;
        std::string full = Assets::FullPath(relative + ext);
        if (!full.empty() && std::filesystem::is_regular_file(full, ec)) return std::filesystem::path(full);
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<Sprite> Sprites::Load(std::string_view path, Vector2 standInSize, Vector2 pivot) {
    std::string key(path);
    auto& loaded = C().loaded;
    if (auto it = loaded.find(key); it != loaded.end())
        if (auto live = it->second.lock()) return live;
    path = SplitSize(path, standInSize);
    std::string name = std::filesystem::path(std::string(path)).stem().string();
    std::shared_ptr<Sprite> sprite;
    if (auto file = Find(path)) {
        if (auto texture = Texture::Load(*file)) {
            texture->SetName(name);
            sprite = Sprite::Create(std::move(texture), pivot);
        }
    }
    if (!sprite) {
        // The game's pictures are mostly absent; that is expected, so it is not a warning.
        Log::Debug("No picture for " + key + "; drawing a stand-in");
        sprite = Sprite::CreateStandIn(name, standInSize, pivot);
    }
    loaded[key] = sprite;
    return sprite;
}

void Sprites::SetRoot(std::filesystem::path root) { C().root = std::move(root); }

std::filesystem::path Sprites::Root() { return C().root ? *C().root : std::filesystem::path(Assets::Root()); }

void Sprites::Clear() { C().loaded.clear(); }

}  // namespace engine
