/*
 * Draws a sprite or a flat colour and reports the sprite's size to layout. Paint first settles the
 * tinted colour, then the texture with its source rectangle, then the target rectangle, and lastly
 * hands all of them to the sliced, filled or rounded path. Source and target rectangles are cut in
 * step throughout, so the picture keeps its place. The drawing itself, with clipping and group
 * alpha, is done by the functions of UiPaint.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPaint.h"

namespace engine {

ENGINE_REGISTER(UiImage, "Engine.UI.Image") {
    t.Base<Graphic>();
    t.Property("sprite", &UiImage::SpriteAsset, &UiImage::SetSpriteAsset);
    t.Field("type", &UiImage::type_);
    t.Field("fillMethod", &UiImage::fillMethod_);
    t.Property("fillAmount", &UiImage::FillAmount, &UiImage::SetFillAmount);
    t.Field("fillOrigin", &UiImage::fillOrigin_);
    t.Field("fillClockwise", &UiImage::fillClockwise_);
    t.Field("preserveAspect", &UiImage::preserveAspect_);
    t.Property("cornerRadii", &UiImage::CornerRadiiList, &UiImage::SetCornerRadiiList);
}

UiImage::UiImage() = default;
UiImage::~UiImage() = default;

std::vector<float> UiImage::CornerRadiiList() const { return {radii_.begin(), radii_.end()}; }

// The list may have any length: missing corners become 0 and extra entries are ignored, so {8, 6}
// gives {8, 6, 0, 0}.
void UiImage::SetCornerRadiiList(std::vector<float> radii) {
    for (size_t i = 0; i < radii_.size(); ++i) radii_[i] = i < radii.size() ? radii[i] : 0;
}

void UiImage::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    // The preferred size comes from the sprite, so a new one needs a new layout.
    MarkLayoutDirty();
}

void UiImage::SetSpriteAsset(AssetRef<Sprite> ref) {
    spritePath_ = ref;
    SetSprite(ref.IsSet() ? ref.Get() : nullptr);
}

void UiImage::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void UiImage::SetCornerRadius(int corner, float radius) {
    if (corner >= 0 && corner < 4) radii_[static_cast<size_t>(corner)] = radius;
}

// Scaled so that 100 pixels per unit gives one canvas unit per pixel: a sprite 300 wide at 200
// pixels per unit prefers 150. Without a sprite the size is 0.
float UiImage::PreferredWidth() const { return sprite_ ? sprite_->GetRect().width * 100 / sprite_->PixelsPerUnit() : 0; }
float UiImage::PreferredHeight() const { return sprite_ ? sprite_->GetRect().height * 100 / sprite_->PixelsPerUnit() : 0; }

void UiImage::SetNativeSize() {
    if (!sprite_) return;
    auto rect = GetRectTransform();
    if (!rect) return;
    // The anchors are brought together first, so that the size delta alone gives the size and no
    // stretch with the parent is left.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta({PreferredWidth(), PreferredHeight()});
}

void UiImage::SetGreyscale(bool on) {
    if (on == IsGreyscale()) return;
    // The material itself holds this state: turning it on replaces whatever material was set, and
    // turning it off leaves none.
    material_ = on ? Material::Greyscale() : nullptr;
}

bool UiImage::IsGreyscale() const { return material_ && material_->GetShader() == Shader::Greyscale; }

void UiImage::Paint(const detail::UiPaint& paint) {
    Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    Rect local = paint.rect;
    const Texture* texture = nullptr;
    Rect src{};
    // Owns the grey texture until the end of Paint, since texture is only a raw pointer to it.
    std::shared_ptr<Texture> grey;
    if (sprite_) {
        const std::shared_ptr<Texture>* picture = &sprite_->GetTexture();
        bool whole = false;
        // A material's texture replaces the picture and is drawn whole, because the sprite's
        // rectangle is measured in the sprite's own texture.
        if (material_ && material_->MainTexture()) {
            picture = &material_->MainTexture();
            whole = true;
        }
        if (*picture) {
            texture = picture->get();
            src = whole ? Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}
                        : sprite_->GetRect();
            if (IsGreyscale()) {
                grey = (*picture)->Greyscale();
                texture = grey.get();
            }
        } else {
            Vector2 px{std::max(1.0f, local.width * paint.pixelScale), std::max(1.0f, local.height * paint.pixelScale)};
            standIn_.Set(sprite_->Name(), px, StandIn::ColorOf(sprite_->Name()));
            texture = standIn_.Picture().get();
            if (texture) src = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        }
        // Fits the picture inside the rectangle and centres it. A 200 by 100 picture in a 100 by
        // 100 rectangle has aspect 2, so the height becomes 50 and y moves up by 25. Sliced images
        // are left out, as their middle is meant to stretch.
        if (preserveAspect_ && type_ != ImageType::Sliced && src.width > 0 && src.height > 0) {
            float aspect = src.width / src.height;
            if (local.width / local.height > aspect) {
                float w = local.height * aspect;
                local.x += (local.width - w) * 0.5f;
                local.width = w;
            } else {
                float h = local.width / aspect;
                local.y += (local.height - h) * 0.5f;
                local.height = h;
            }
        }
    }
    switch (type_) {
        case ImageType::Sliced:
            // Without borders or a real picture there is nothing to slice, and the image is drawn
            // like a simple one.
            if (texture && sprite_ && !sprite_->Border().IsZero() && sprite_->HasPicture()) {
                PaintSliced(paint, texture, src, local, c);
                return;
            }
            break;
        // Filled images return here, so corner radii have no effect on them.
        case ImageType::Filled: PaintFilled(paint, texture, src, local, c); return;
        case ImageType::Simple: break;
    }
    detail::PaintRounded(paint, texture, src, local, radii_, c);
}

void UiImage::PaintFilled(const detail::UiPaint& paint, const Texture* texture, Rect src, Rect local, Color color) {
    float f = fillAmount_;
    if (f <= 0) return;
    if (fillMethod_ == FillMethod::Radial360) {
        detail::PaintRadial(paint, texture, src, local, f, fillOrigin_, fillClockwise_, color);
        return;
    }
    bool horizontal = fillMethod_ == FillMethod::Horizontal;
    // For bars, any origin other than 1 counts as the left or bottom edge.
    bool fromEnd = fillOrigin_ == 1;
    if (horizontal) {
        // Target and source shrink by the same fraction, which uncovers the picture instead of
        // squeezing it. At 0.25 from the right, a 200 wide target keeps its last 50 units and a 64
        // wide source its last 16 pixels.
        float w = local.width * f, sw = src.width * f;
        if (fromEnd) {
            local.x += local.width - w;
            src.x += src.width - sw;
        }
        local.width = w;
        src.width = sw;
    } else {
        float h = local.height * f, sh = src.height * f;
        if (fromEnd) {
            local.y += local.height - h;
            src.y += src.height - sh;
        }
        local.height = h;
        src.height = sh;
    }
    detail::PaintQuad(paint, texture, src, local, color);
}

void UiImage::PaintSliced(const detail::UiPaint& paint, const Texture* texture, Rect src, Rect local, Color color) {
    const SpriteBorder& b = sprite_->Border();
    float unit = 100 / sprite_->PixelsPerUnit();  // canvas units per sprite pixel
    // Borders are given in sprite pixels and drawn in canvas units: 10 pixels at 200 pixels per
    // unit become 5 units.
    float l = b.left * unit, r = b.right * unit, bo = b.bottom * unit, t = b.top * unit;
    // Borders wider than the rectangle shrink together.
    if (l + r > local.width && l + r > 0) {
        // Left 30 and right 10 in a width of 20 give k = 0.5, so the borders become 15 and 5 and
        // the middle column has no width left.
        float k = local.width / (l + r);
        l *= k;
        r *= k;
    }
    if (bo + t > local.height && bo + t > 0) {
        float k = local.height / (bo + t);
        bo *= k;
        t *= k;
    }
    float xs[4] = {local.x, local.x + l, local.x + local.width - r, local.x + local.width};
    float ys[4] = {local.y, local.y + bo, local.y + local.height - t, local.y + local.height};
    // The source cuts use the borders as given, so a shrunken border still shows its whole strip
    // of the picture.
    float us[4] = {src.x, src.x + b.left, src.x + src.width - b.right, src.x + src.width};
    float vs[4] = {src.y, src.y + b.bottom, src.y + src.height - b.top, src.y + src.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            Rect part{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            // Skips cells that a zero border or shrunken borders have left empty.
            if (piece.width <= 0 || piece.height <= 0 || part.width <= 0 || part.height <= 0) continue;
            detail::PaintQuad(paint, texture, part, piece, color);
        }
}

}  // namespace engine
