/*
 * Turns a sprite, its material and the renderer's own settings into textured quads for the
 * painter. Draw combines the transform, flips and tint, then takes one of two paths: sliced
 * sprites with a picture and a border go to DrawSliced as up to nine quads, the rest become a
 * single quad. Both paths and the bounds start from LocalRect, so a change to size or pivot
 * handling moves the picture and its bounds together.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

BlendMode BlendOf(const Material& m) {
    return m.GetShader() == Shader::Additive ? BlendMode::Additive : BlendMode::Alpha;
}

}  // namespace

ENGINE_REGISTER(SpriteRenderer, "Engine.SpriteRenderer") {
    t.Base<Renderer>();
    t.Property("sprite", &SpriteRenderer::SpriteAsset, &SpriteRenderer::SetSpriteAsset);
    t.Property("color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor);
    t.Property("flipX", &SpriteRenderer::FlipX, &SpriteRenderer::SetFlipX);
    t.Property("flipY", &SpriteRenderer::FlipY, &SpriteRenderer::SetFlipY);
    t.Property("drawMode", &SpriteRenderer::DrawMode, &SpriteRenderer::SetDrawMode);
    t.Property("size", &SpriteRenderer::Size, &SpriteRenderer::SetSize);
}

SpriteRenderer::SpriteRenderer() : material_(Material::Default()) {}

void SpriteRenderer::SetSpriteAsset(AssetRef<Sprite> ref) {
    spritePath_ = ref.path;
    SetSprite(ref.Get());
}
SpriteRenderer::~SpriteRenderer() = default;

// A set size counts only in sliced mode; it is kept but ignored in simple mode. Without a sprite
// or a set size the result is zero.
Vector2 SpriteRenderer::Size() const {
    if (mode_ == SpriteDrawMode::Sliced && size_) return *size_;
    return sprite_ ? sprite_->Size() : Vector2{};
}

// Copies once, then returns the same copy until SetSharedMaterial replaces it. Callers may change
// the result without touching other renderers that share the original.
std::shared_ptr<Material> SpriteRenderer::GetMaterial() {
    if (!ownMaterial_) {
        material_ = material_->Copy();
        ownMaterial_ = true;
    }
    return material_;
}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // Null selects the default material, so material_ can be used without a check elsewhere.
    material_ = material ? std::move(material) : Material::Default();
    // Clearing the flag makes the next GetMaterial copy this material instead of handing out the
    // shared one.
    ownMaterial_ = false;
}

void SpriteRenderer::SetGreyscale(bool on) {
    if (on == IsGreyscale()) return;
    // Goes through GetMaterial so the shader changes on this renderer's copy alone. The early
    // return above avoids a needless copy when nothing changes.
    GetMaterial()->SetShader(on ? Shader::Greyscale : Shader::Default);
}

bool SpriteRenderer::IsGreyscale() const { return material_->GetShader() == Shader::Greyscale; }

Rect SpriteRenderer::LocalRect() const {
    if (!sprite_) return {};
    Vector2 size = Size();
    Vector2 pivot = sprite_->Pivot();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::optional<Rect> SpriteRenderer::LocalBounds() const {
    // Flips mirror about the pivot, which the box already straddles.
    Rect r = LocalRect();
    // Mirrors the span about x = 0: a box from -1 to 3 has x = -1 and width 4, so x becomes -3 and
    // the box runs from -3 to 1.
    if (flipX_) r.x = -(r.x + r.width);
    if (flipY_) r.y = -(r.y + r.height);
    return r;
}

Bounds SpriteRenderer::WorldBounds() const {
    Transform t = transform();
    // LocalBounds returns a rectangle in every case, an empty one without a sprite, so the
    // dereference holds.
    return Matrix2D::LocalToWorld(t).ApplyBounds(*LocalBounds(), t.Position().z);
}

void SpriteRenderer::Draw(Painter& painter) {
    if (!sprite_) return;
    // The flip is applied first, in local space where the pivot is the origin, so it does not move
    // the object.
    Matrix2D toWorld =
        Matrix2D::LocalToWorld(transform()) * Matrix2D::Scale({flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f});
    Color tint = Multiply(color_, material_->GetColor());
    if (tint.a <= 0) return;
    // Sliced sprites lacking a picture or a border fall through and are stretched as one quad to
    // Size().
    if (mode_ == SpriteDrawMode::Sliced && sprite_->HasPicture() && !sprite_->Border().IsZero()) {
        DrawSliced(painter, toWorld, tint);
        return;
    }
    Matrix2D quad = toWorld * Painter::QuadOf(LocalRect());
    bool grey = material_->GetShader() == Shader::Greyscale;
    std::shared_ptr<Texture> texture = material_->MainTexture();
    Rect src = sprite_->GetRect();
    if (texture) {
        // A swapped picture covers the same part of itself as the sprite did of its own.
        if (const auto& own = sprite_->GetTexture();
            own && (own->Width() != texture->Width() || own->Height() != texture->Height())) {
            // With an own texture of 100x100 and a swapped one of 200x50, src {10, 20, 30, 40}
            // becomes {20, 10, 60, 20}.
            float sx = static_cast<float>(texture->Width()) / static_cast<float>(own->Width());
            float sy = static_cast<float>(texture->Height()) / static_cast<float>(own->Height());
            src = {src.x * sx, src.y * sy, src.width * sx, src.height * sy};
        } else if (!own) {
            // The sprite has no picture to measure against, so the whole swapped texture is used.
            src = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        }
    } else {
        texture = sprite_->GetTexture();
    }
    if (!texture) {
        const std::string& label = sprite_->Name().empty() ? object().Name() : sprite_->Name();
        Vector2 px = Size() * sprite_->PixelsPerUnit();
        standIn_.Set(label, px, standInColor_.value_or(StandIn::ColorOf(label)));
        texture = standIn_.Picture();
        if (!texture) return;
        src = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
    if (grey) texture = texture->Greyscale();
    painter.DrawTexture(*texture, src, quad, tint, BlendOf(*material_));
}

void SpriteRenderer::DrawSliced(Painter& painter, const Matrix2D& toWorld, Color tint) {
    // Draw comes here only when the sprite has a picture, so the fallback is not null.
    std::shared_ptr<Texture> texture = material_->MainTexture() ? material_->MainTexture() : sprite_->GetTexture();
    if (material_->GetShader() == Shader::Greyscale) texture = texture->Greyscale();
    Rect lr = LocalRect();
    Rect sr = sprite_->GetRect();
    SpriteBorder b = sprite_->Border();
    float ppu = sprite_->PixelsPerUnit();
    float l = b.left / ppu, r = b.right / ppu, bo = b.bottom / ppu, t = b.top / ppu;
    // Edges that do not fit shrink together.
    if (l + r > lr.width && l + r > 0) {
        // With a width of 0.3 and edges of 0.2 and 0.4, k is 0.5 and they become 0.1 and 0.2,
        // leaving no middle. The source borders below stay whole, so the edges are squeezed rather
        // than cropped.
        float k = lr.width / (l + r);
        l *= k;
        r *= k;
    }
    if (bo + t > lr.height && bo + t > 0) {
        float k = lr.height / (bo + t);
        bo *= k;
        t *= k;
    }
    // Four cuts along each axis bound three columns and three rows. Destination cuts are in local
    // units and source cuts in texture pixels, and equal indices in both must mark the same edge.
    const float xs[4] = {lr.x, lr.x + l, lr.x + lr.width - r, lr.x + lr.width};
    const float ys[4] = {lr.y, lr.y + bo, lr.y + lr.height - t, lr.y + lr.height};
    const float sxs[4] = {sr.x, sr.x + b.left, sr.x + sr.width - b.right, sr.x + sr.width};
    const float sys[4] = {sr.y, sr.y + b.bottom, sr.y + sr.height - b.top, sr.y + sr.height};
    BlendMode blend = BlendOf(*material_);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            Rect src{sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]};
            // A zero border or a middle squeezed out leaves empty cells, which have nothing to
            // draw.
            if (dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0) continue;
            painter.DrawTexture(*texture, src, toWorld * Painter::QuadOf(dst), tint, blend);
        }
    }
}

}  // namespace engine
