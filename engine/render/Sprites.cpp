#include "engine/render/Sprites.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/SafePath.h"
#include "engine/render/PictureMap.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Assets.h"

namespace engine {
namespace {

struct SpriteCache {
    std::optional<std::filesystem::path> root;
    std::unordered_map<std::string, std::weak_ptr<Sprite>> loaded;
    // Mapped pictures by name and size drawn, kept for the run: each file is decoded once. A
    // picture that failed is kept as none, so it is neither retried nor logged again.
    std::unordered_map<std::string, std::shared_ptr<Texture>> pictures;
};

SpriteCache& C() {
    static auto* c = new SpriteCache();
    return *c;
}

const bool g_registered = [] {
    Engine::AddResetHook([] {
        Sprites::Clear();
        C().pictures.clear();
    });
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

constexpr std::uintmax_t kMaxPictureBytes = 32u << 20;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The largest size of the picture's shape that fits in box.
Vector2 Fit(float width, float height, Vector2 box) {
    float k = std::min(box.x / width, box.y / height);
    return {std::max(1.0f, std::round(width * k)), std::max(1.0f, std::round(height * k))};
}

Surface Rgba(Surface s) {
    if (!s) return s;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    return Surface(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Vector pictures are drawn straight at the size they fit, after a small drawing shows their shape.
Surface DecodeSvg(const std::vector<std::uint8_t>& bytes, Vector2 box) {
    auto draw = [&](int w, int h) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) return Surface();
        Surface s(IMG_LoadSizedSVG_RW(rw, w, h));  // leaves the source open
        SDL_RWclose(rw);
        return s;
    };
    constexpr int kProbe = 256;
    Surface probe = draw(kProbe, 0);
    if (!probe || probe->w <= 0 || probe->h <= 0) return nullptr;
    Vector2 fit = Fit(static_cast<float>(probe->w), static_cast<float>(probe->h), box);
    probe.reset();
    return Rgba(draw(static_cast<int>(fit.x), static_cast<int>(fit.y)));
}

Surface DecodeRaster(const std::vector<std::uint8_t>& bytes, const std::string& type) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return Rgba(Surface(IMG_LoadTyped_RW(rw, 1, type.c_str())));
}

// The picture fitted into box (pixels) and tinted; none with why set when it cannot be had.
std::shared_ptr<Texture> DecodePicture(const std::filesystem::path& file, const MappedPicture& picture, Vector2 box,
                                       std::string& why) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        why = "no file " + file.string();
        return nullptr;
    }
    if (size > kMaxPictureBytes) {
        why = "too large: " + file.string();
        return nullptr;
    }
    auto bytes = Files::ReadBytes(file);
    if (!bytes || bytes->empty()) {
        why = "unreadable: " + file.string();
        return nullptr;
    }
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (!ext.empty()) ext.erase(0, 1);
    Surface s = ext == "SVG" ? DecodeSvg(*bytes, box) : DecodeRaster(*bytes, ext);
    if (!s || s->w <= 0 || s->h <= 0 || SDL_MUSTLOCK(s.get())) {
        why = "does not decode: " + file.string() + (s ? "" : std::string(" (") + SDL_GetError() + ")");
        return nullptr;
    }
    Vector2 fit = Fit(static_cast<float>(s->w), static_cast<float>(s->h), box);
    int w = static_cast<int>(fit.x), h = static_cast<int>(fit.y);
    auto texture = Texture::Create(w, h);
    auto out = texture->Pixels();
    const auto* in = static_cast<const unsigned char*>(s->pixels);
    if (w == s->w && h == s->h) {
        for (int y = 0; y < h; ++y)
            std::copy_n(in + static_cast<size_t>(y) * s->pitch, static_cast<size_t>(w) * 4,
                        out.data() + static_cast<size_t>(y) * w * 4);
    } else if (!stbir_resize_uint8_srgb(in, s->w, s->h, s->pitch, out.data(), w, h, 0, 4, 3, 0)) {
        why = "could not be resized: " + file.string();
        return nullptr;
    }
    // Lenient decoders turn a cut-off file into an empty picture; the stand-in says more.
    bool drawsSomething = false;
    for (size_t i = 3; i < out.size() && !drawsSomething; i += 4) drawsSomething = out[i] != 0;
    if (!drawsSomething) {
        why = "draws nothing: " + file.string();
        return nullptr;
    }
    if (picture.tint != Color::White()) {
        const float t[4] = {picture.tint.r, picture.tint.g, picture.tint.b, picture.tint.a};
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(out[i] * t[i % 4], 0.0f, 255.0f)));
    }
    texture->MarkDirty();
    return texture;
}

// Pictures drawn larger are read smaller and stretched, so an authored size cannot eat memory.
constexpr float kMaxPictureSide = 2048;

struct MappedSprite {
    std::shared_ptr<Texture> texture;
    float pixelsPerUnit = Sprite::kPixelsPerUnit;
};

// The mapped picture of name at the size it is drawn, or none (logged once at debug) when the
// name is mapped but its picture cannot be had. Unmapped names give none silently.
MappedSprite MappedTexture(const std::string& name, Vector2 size, bool& mapped) {
    auto picture = PictureMap::Find(name);
    mapped = picture.has_value();
    if (!picture) return {};
    Vector2 box{size.x * picture->scale, size.y * picture->scale};
    float shrink = std::min(1.0f, kMaxPictureSide / std::max(box.x, box.y));
    box = {std::max(1.0f, std::round(box.x * shrink)), std::max(1.0f, std::round(box.y * shrink))};
    MappedSprite result{nullptr, Sprite::kPixelsPerUnit * shrink};
    std::string key = name + "|" + std::to_string(static_cast<int>(box.x)) + "x" + std::to_string(static_cast<int>(box.y));
    auto& pictures = C().pictures;
    if (auto it = pictures.find(key); it != pictures.end()) {
        result.texture = it->second;
        return result;
    }
    std::string why;
    std::shared_ptr<Texture> texture;
    const auto folder = PictureMap::Folder();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        why = "no picture folder " + (folder.empty() ? std::string("set") : folder.string());
    } else if (auto file = PictureMap::FileOf(*picture)) {
        texture = DecodePicture(*file, *picture, box, why);
    } else {
        why = "path leaves the picture folder";
    }
    // The pictures are an optional extra: without them the stand-in is expected, not a fault.
    if (!texture) Log::Debug("Picture " + name + ": " + why + "; drawing a stand-in");
    pictures[key] = texture;
    result.texture = std::move(texture);
    return result;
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
    bool mapped = false;
    if (!sprite) {
        if (auto mappedSprite = MappedTexture(std::string(path), standInSize, mapped); mappedSprite.texture) {
            auto& texture = mappedSprite.texture;
            texture->SetName(name);
            Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
            sprite = Sprite::Create(std::move(texture), whole, pivot, mappedSprite.pixelsPerUnit);
        }
    }
    if (!sprite) {
        // The game's pictures are mostly absent; that is expected, so it is not a warning.
        if (!mapped) Log::Debug("No picture for " + key + "; drawing a stand-in");
        sprite = Sprite::CreateStandIn(name, standInSize, pivot);
    }
    loaded[key] = sprite;
    return sprite;
}

void Sprites::SetRoot(std::filesystem::path root) { C().root = std::move(root); }

std::filesystem::path Sprites::Root() { return C().root ? *C().root : std::filesystem::path(Assets::Root()); }

void Sprites::Clear() { C().loaded.clear(); }

}  // namespace engine
