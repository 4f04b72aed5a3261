/*
 * Draws textured quads, filled quads and triangles through an SDL renderer that it owns and
 * destroys. A frame runs Begin, draws, End: Begin clears the picture, End presents it, and both
 * empty the clip list that the draws read. A draw maps its shape to target pixels with ToTarget(),
 * uses a plain SDL copy or fill when the quad is upright and SDL_RenderGeometry otherwise, and
 * issues it once per clip rectangle. Pictures reach SDL through Bind, which keeps the SDL texture
 * and the area still to upload in the texture's own record.
 */
#include "engine/render/SdlDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// b and c are the off-diagonal terms, so a quarter turn fails this test although its edges are
// still parallel to the axes; it takes the geometry path.
bool AxisAligned(const Matrix2D& m) { return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f; }

// Two triangles sharing the diagonal from corner 0 to corner 2; this relies on kCorners going
// round the unit square in order.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
const Vector2 kCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

SdlDevice::SdlDevice(SDL_Renderer* renderer, std::string name, int width, int height)
    : Device(std::move(name), width, height, false), renderer_(renderer) {
    vertices_.reserve(256);
    // Draw in screen pixels whatever size the window has; mouse positions are mapped back too.
    SDL_RenderSetLogicalSize(renderer_, width, height);
}

SdlDevice::~SdlDevice() {
    // Destroying the renderer frees every texture made on it; once the base has taken this
    // device off the live list no texture frees its copy again.
    SDL_DestroyRenderer(renderer_);
}

bool SdlDevice::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // An unchanged size counts as success and leaves the renderer alone.
    if (width == width_ && height == height_) return true;
    width_ = width;
    height_ = height;
    SDL_RenderSetLogicalSize(renderer_, width, height);
    return true;
}

void SdlDevice::Begin(Color clear) {
    clips_ = {};
    SetSpace(Space::World);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlDevice::End() {
    clips_ = {};
    SDL_RenderPresent(renderer_);
}

std::optional<Image> SdlDevice::Read() {
    Image image;
    int w = 0, h = 0;
    // The output size can differ from width_ x height_, since the logical size only scales the
    // drawing; the image takes the real one.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
        Log::Error(std::string("Reading the frame: ") + SDL_GetError());
        return std::nullopt;
    }
    return image;
}

// Returns the SDL texture ready to draw, or null when it could not be made. Changes are uploaded
// here, just before use, so several paints between two draws cost one upload.
void* SdlDevice::Bind(const Texture& texture) {
    auto& c = texture.Device();
    if (c.handle && c.device != Id()) ReleaseDeviceCopy(c);
    if (!c.handle) {
        // A failure is remembered under this device's id, so a texture that cannot be made is
        // warned about once, not on every draw.
        if (c.failedOn == Id()) return nullptr;
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                           texture.Width(), texture.Height());
        if (!t) {
            c.failedOn = Id();
            Log::Warning("Texture " + texture.Name() + " " + std::to_string(texture.Width()) + "x" +
                         std::to_string(texture.Height()) + " not drawn: " + SDL_GetError());
            return nullptr;
        }
        c.handle = t;
        c.device = Id();
        // A new SDL texture has no defined contents, so the first upload must cover the whole
        // picture.
        c.whole = true;
    }
    auto* t = static_cast<SDL_Texture*>(c.handle);
    if (c.whole) {
        c.x0 = c.y0 = 0;
        c.x1 = texture.Width();
        c.y1 = texture.Height();
    }
    if (c.x1 > c.x0 && c.y1 > c.y0) {
        // Only the rectangle painted since the last upload goes to the device.
        SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
        // Points at the rectangle's first pixel while the pitch stays a full picture row. For a
        // rectangle at (10, 20) in a picture 64 wide, the offset is (20 * 64 + 10) * 4 = 5160
        // bytes.
        const std::uint8_t* src = texture.Pixels().data() + (static_cast<size_t>(r.y) * texture.Width() + r.x) * 4;
        SDL_UpdateTexture(t, &r, src, texture.Width() * 4);
    }
    c.whole = false;
    c.x0 = c.y0 = c.x1 = c.y1 = 0;
    return t;
}

// With no clips the draw runs once over the whole target. A pixel lying in two rectangles would be
// blended twice.
template <typename F>
void SdlDevice::ForEachClip(F&& draw) {
    if (clips_.empty()) {
        draw();
        return;
    }
    for (const auto& c : clips_) {
        SDL_Rect rect{c.x, c.y, c.w, c.h};
        SDL_RenderSetClipRect(renderer_, &rect);
        draw();
    }
    // The clip rectangle is renderer state and would otherwise confine later draws.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlDevice::DrawTexture(const Texture& texture, Rect src, const Matrix2D& quad, Color tint, BlendMode blend) {
    if (texture.Width() <= 0 || texture.Height() <= 0 || tint.a <= 0) return;
    auto* t = static_cast<SDL_Texture*>(Bind(texture));
    if (!t) return;
    Matrix2D m = ToTarget() * quad;
    float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    SDL_SetTextureBlendMode(t, ToSdl(blend));
    SDL_Color c = ToSdl(tint);
    // Target y runs down while the quad's own y runs up, so an upright, unmirrored quad has a
    // negative m.d. Mirrored ones go on to the geometry path.
    if (AxisAligned(m) && m.a > 0 && m.d < 0) {
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        // src is measured from the bottom, SDL's rows from the top: in a picture 64 high, y 0 and
        // height 16 give top row 48.
        SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(th - src.y - src.height)),
                   static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
        SDL_FRect d{m.tx, m.ty + m.d, m.a, -m.d};
        ForEachClip([&] { SDL_RenderCopyF(renderer_, t, &s, &d); });
        return;
    }
    // The tint travels in the vertex colours here. Colour and alpha mods stay on the texture from
    // earlier draws, and would tint it a second time.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    float u0 = src.x / tw, u1 = (src.x + src.width) / tw;
    float vb = 1 - src.y / th, vt = 1 - (src.y + src.height) / th;
    const SDL_FPoint uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vector2 p = m.Apply(kCorners[i]);
        v[i] = SDL_Vertex{{p.x, p.y}, c, uv[i]};
    }
    ForEachClip([&] { SDL_RenderGeometry(renderer_, t, v, 4, kQuadIndices, 6); });
}

void SdlDevice::FillQuad(const Matrix2D& quad, Color color, BlendMode blend) {
    if (color.a <= 0 && blend != BlendMode::Opaque) return;
    Matrix2D m = ToTarget() * quad;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    if (AxisAligned(m)) {
        // min and fabs turn a mirrored quad into a rectangle of positive size.
        SDL_FRect r{std::min(m.tx, m.tx + m.a), std::min(m.ty, m.ty + m.d), std::fabs(m.a), std::fabs(m.d)};
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        ForEachClip([&] { SDL_RenderFillRectF(renderer_, &r); });
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vector2 p = m.Apply(kCorners[i]);
        v[i] = SDL_Vertex{{p.x, p.y}, c, {0, 0}};
    }
    ForEachClip([&] { SDL_RenderGeometry(renderer_, nullptr, v, 4, kQuadIndices, 6); });
}

void SdlDevice::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                              BlendMode blend) {
    if (vertices.empty()) return;
    // The indices are checked before anything is bound or drawn, so one bad index drops the call
    // as a whole.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            Log::Warning("DrawTriangles: index out of range; nothing drawn");
            return;
        }
    SDL_Texture* t = nullptr;
    if (texture) {
        t = static_cast<SDL_Texture*>(Bind(*texture));
        if (!t) return;
        SDL_SetTextureBlendMode(t, ToSdl(blend));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        // Without a texture SDL_RenderGeometry takes its blend mode from the renderer.
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    Matrix2D m = ToTarget();
    vertices_.clear();
    for (const auto& v : vertices) {
        Vector2 p = m.Apply(v.position);
        vertices_.push_back(SDL_Vertex{{p.x, p.y}, ToSdl(v.color), {v.uv.x, 1 - v.uv.y}});
    }
    // A null index pointer makes SDL take the vertices in order, three to a triangle.
    const int* idx = indices.empty() ? nullptr : indices.data();
    ForEachClip([&] {
        SDL_RenderGeometry(renderer_, t, vertices_.data(), static_cast<int>(vertices_.size()), idx,
                           static_cast<int>(indices.size()));
    });
}

}  // namespace engine::detail
