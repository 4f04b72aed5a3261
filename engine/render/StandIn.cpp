/*
 * Makes and draws labelled placeholder pictures. Set records the label, pixel size and fill and
 * marks the object stale; nothing is painted until Picture, or Draw through it, asks. Picture then
 * looks in one map shared by all objects and calls Paint on a miss, so equal requests share one
 * texture. The map holds weak references: a texture lives as long as some holder keeps it. The map
 * has no lock, so Picture and Draw belong on one thread.
 */
#include "engine/render/StandIn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/render/Fonts.h"
#include "engine/render/Painter.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The map is never deleted, so objects destroyed late at program exit can still reach it.
std::unordered_map<std::string, std::weak_ptr<Texture>>& Cache() {
    static auto* cache = new std::unordered_map<std::string, std::weak_ptr<Texture>>();
    return *cache;
}

// h is in degrees, s and v run from 0 to 1. With h 120, s 0.5 and v 0.9, c is 0.45, hp is 2 and x
// is 0, so green gets c; adding m = 0.45 gives (0.45, 0.9, 0.45).
Color FromHsv(float h, float s, float v) {
    float c = v * s, hp = std::fmod(h / 60.0f, 6.0f), x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = c;
        g = x;
    } else if (hp < 2) {
        r = x;
        g = c;
    } else if (hp < 3) {
        g = c;
        b = x;
    } else if (hp < 4) {
        g = x;
        b = c;
    } else if (hp < 5) {
        r = x;
        b = c;
    } else {
        r = c;
        b = x;
    }
    float m = v - c;
    return {r + m, g + m, b + m, 1};
}

// Clamping comes first because converting an out-of-range float to a byte would not saturate.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

void StandIn::Set(std::string_view label, Vector2 sizeInPixels, Color fill) {
    float w = std::max(1.0f, sizeInPixels.x), h = std::max(1.0f, sizeInPixels.y);
    // Both sides shrink by one factor to keep the shape: 2048x512 becomes 1024x256. A thin side
    // can round to 0, as in 4096x1, hence the floor of 1 below.
    float shrink = std::min(1.0f, static_cast<float>(kMaxSide) / std::max(w, h));
    int iw = std::max(1, static_cast<int>(std::lround(w * shrink)));
    int ih = std::max(1, static_cast<int>(std::lround(h * shrink)));
    // Compares the shrunk size, so 2048x512 and 4096x1024 count as the same picture.
    if (iw == width_ && ih == height_ && fill == fill_ && label == label_) return;
    label_.assign(label);
    width_ = iw;
    height_ = ih;
    fill_ = fill;
    stale_ = true;
}

const std::shared_ptr<Texture>& StandIn::Picture() const {
    if (!stale_) return picture_;
    stale_ = false;
    // Set never stores a size below 1, so this holds just for an object that was never Set; its
    // picture is null and Draw skips it.
    if (width_ <= 0 || height_ <= 0) {
        picture_.reset();
        return picture_;
    }
    char tail[64];
    // The colour enters the key as bytes, so fills that round to the same bytes share a picture.
    std::snprintf(tail, sizeof tail, "|%dx%d|%02x%02x%02x%02x", width_, height_, Byte(fill_.r), Byte(fill_.g),
                  Byte(fill_.b), Byte(fill_.a));
    std::string key = label_ + tail;
    auto& cache = Cache();
    // An entry whose texture has died fails lock() and falls through to be repainted and
    // overwritten.
    if (auto it = cache.find(key); it != cache.end())
        if (auto live = it->second.lock()) {
            picture_ = std::move(live);
            return picture_;
        }
    picture_ = Paint(label_, width_, height_, fill_);
    // Dead entries are swept once the map is large; live ones stay, so it may still exceed this
    // size.
    if (cache.size() > 4096) std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
    cache[key] = picture_;
    return picture_;
}

void StandIn::Draw(Painter& painter, const Matrix2D& quad, Color tint) const {
    const auto& picture = Picture();
    if (!picture) return;
    painter.DrawTexture(*picture, Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)}, quad, tint);
}

// FNV-1a hash of the name's bytes. Hue spans 0 to 359, saturation 0.35 to 0.55 and value 0.85 to
// 0.95, which keeps the colours light. Changing a constant recolours every name.
Color StandIn::ColorOf(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    float hue = static_cast<float>(h % 360);
    float sat = 0.35f + static_cast<float>((h >> 9) % 21) / 100.0f;
    float val = 0.85f + static_cast<float>((h >> 17) % 11) / 100.0f;
    return FromHsv(hue, sat, val);
}

std::shared_ptr<Texture> StandIn::Paint(std::string_view label, int width, int height, Color fill) {
    auto tex = Texture::Create(width, height, "stand-in " + std::string(label));
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // At 100x100 the radius is 16 and the border 3; at 40x20 they are 5 and 1.
    const float radius = std::min(16.0f, 0.25f * std::min(w, h));
    const float border = std::clamp(std::min(w, h) / 24.0f, 1.0f, 3.0f);
    const Color edge{fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, fill.a};
    const float hx = w * 0.5f - radius, hy = h * 0.5f - radius;
    auto px = tex->Pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Signed distance to the rounded rectangle, for smooth corners.
            float qx = std::fabs(x + 0.5f - w * 0.5f) - hx, qy = std::fabs(y + 0.5f - h * 0.5f) - hy;
            float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            float dist = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            // Fades over one pixel around the outline. At 100x100, the leftmost pixel halfway down
            // has dist -0.5 and full coverage; inner stays 0 for three columns, then becomes 1 and
            // shows the fill.
            float coverage = std::clamp(0.5f - dist, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            float inner = std::clamp(0.5f - (dist + border), 0.0f, 1.0f);
            std::uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = Byte(edge.r + (fill.r - edge.r) * inner);
            p[1] = Byte(edge.g + (fill.g - edge.g) * inner);
            p[2] = Byte(edge.b + (fill.b - edge.b) * inner);
            p[3] = Byte(coverage * fill.a);
        }
    }
    if (!label.empty() && width >= 16 && height >= 10) {
        float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
        TextStyle style;
        style.font = Fonts::kDefault;
        style.size = std::clamp(static_cast<int>(std::lround(std::min(h * 0.3f, 22.0f))), 8, 22);
        style.color = luminance > 0.5f ? Color{0.08f, 0.08f, 0.1f, 1} : Color{1, 1, 1, 1};
        style.align = TextAlign::Center;
        style.verticalAlign = TextVerticalAlign::Middle;
        style.rich = false;
        int inset = static_cast<int>(border) + 3;
        Vector2 box{std::max(1.0f, w - 2 * inset), std::max(1.0f, h - 2 * inset)};
        TextLayout layout = TextLayout::Build(label, style, box);
        // One retry at a size scaled by the overflow: size 15 with 60 pixels of text in a 40 pixel
        // box becomes 10. Text that still overflows is clipped at the texture's edge by PaintInto.
        if (layout.ContentSize().y > box.y && style.size > 8) {
            style.size = std::max(8, static_cast<int>(style.size * box.y / layout.ContentSize().y));
            layout = TextLayout::Build(label, style, box);
        }
        layout.PaintInto(*tex, inset, inset);
    }
    tex->MarkDirty();
    return tex;
}

void StandIn::DrawSquare(Painter& painter, Vector2 position, float size, Color color) {
    painter.FillQuad(Painter::QuadOf({position.x - size * 0.5f, position.y - size * 0.5f, size, size}), color);
}

}  // namespace engine
