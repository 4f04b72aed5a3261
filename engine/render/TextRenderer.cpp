/*
 * Turns a string and its style into one textured quad in the world, through two cached stages: a
 * layout, and a picture rasterized from it. The setters that affect these stages store a value and
 * mark both stale; the work waits until a result is asked for. Bounds and link lookups go through
 * Layout, so they can rebuild the layout without painting, and pictureStale_ then tells the next
 * Draw to repaint.
 */
#include "engine/render/TextRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(TextRenderer, "Engine.TextRenderer") {
    t.Base<Renderer>();
    // Loaded values go through the same setters as code does, so they mark the caches stale too.
    t.Property("text", &TextRenderer::TextValue, &TextRenderer::SetTextValue);
    t.Property("font", &TextRenderer::Font, &TextRenderer::SetFont);
    t.Property("fontSize", &TextRenderer::FontSize, &TextRenderer::SetFontSize);
    t.Property("color", &TextRenderer::TextColor, &TextRenderer::SetColor);
    t.Property("alignment", &TextRenderer::Alignment, &TextRenderer::SetAlignment);
    t.Property("richText", &TextRenderer::RichText, &TextRenderer::SetRichText);
    t.Property("box", &TextRenderer::BoxSize, &TextRenderer::SetBoxSize);
    t.Property("pivot", &TextRenderer::Pivot, &TextRenderer::SetPivot);
}

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;

void TextRenderer::Changed() {
    stale_ = true;
    pictureStale_ = true;
}

void TextRenderer::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    Changed();
}

void TextRenderer::SetStyle(TextStyle style) {
    style_ = std::move(style);
    Changed();
}

void TextRenderer::SetFont(std::string font) {
    style_.font = std::move(font);
    Changed();
}

void TextRenderer::SetFontSize(int pixels) {
    if (pixels == style_.size) return;
    style_.size = pixels;
    Changed();
}

void TextRenderer::SetColor(Color color) {
    if (color == style_.color) return;
    style_.color = color;
    Changed();
}

void TextRenderer::SetAlignment(TextAlign align) {
    if (align == style_.align) return;
    style_.align = align;
    Changed();
}

void TextRenderer::SetRichText(bool on) {
    if (on == style_.rich) return;
    style_.rich = on;
    Changed();
}

void TextRenderer::SetBoxSize(Vector2 size) {
    if (size == box_) return;
    box_ = size;
    Changed();
}

// Const because bounds and hit tests need it, hence the mutable caches. The box is scaled from
// world units to pixels, so a zero side stays zero. The reference stays valid, but its contents
// change on the next rebuild.
const TextLayout& TextRenderer::Layout() const {
    // Text that names no font follows the language, so a language switch sets it again.
    if (!stale_ && style_.font.empty() && language_ != Fonts::Language()) stale_ = true;
    if (stale_) {
        language_ = Fonts::Language();
        layout_ = TextLayout::Build(text_, style_, box_ * Sprite::kPixelsPerUnit);
        stale_ = false;
        // The rebuild may have been started by a bounds query or a language switch, so the picture
        // must be marked here as well as in Changed.
        pictureStale_ = true;
    }
    return layout_;
}

// The object's position is the local origin, so the pivot shifts the corner: a 2 x 1 box with
// pivot (0.5, 0.5) gives {-1, -0.5, 2, 1}. The pivot is applied here and not in the layout, so
// changing it needs no rebuild.
Rect TextRenderer::LocalRect() const {
    Vector2 size = Layout().Size() / Sprite::kPixelsPerUnit;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Bounds TextRenderer::WorldBounds() const {
    Transform t = transform();
    return Matrix2D::LocalToWorld(t).ApplyBounds(LocalRect(), t.Position().z);
}

void TextRenderer::Draw(Painter& painter) {
    // Must come before pictureStale_ is read, since Layout may set it.
    const TextLayout& layout = Layout();
    if (layout.Pieces().empty()) return;
    if (pictureStale_ || !picture_) {
        picture_ = layout.Rasterize(std::move(picture_));
        pictureStale_ = false;
    }
    Rect src{0, 0, static_cast<float>(picture_->Width()), static_cast<float>(picture_->Height())};
    // The picture is whole pixels; keep the box's scale exact for what it rounded up.
    Rect local = LocalRect();
    local.width = src.width / Sprite::kPixelsPerUnit;
    local.height = src.height / Sprite::kPixelsPerUnit;
    // Keeps the edge at y + height in place while the height grows. At 100 pixels a unit, a 0.995
    // high box painted 100 pixels high becomes 1.0 high, and y drops by 0.005.
    local.y += LocalRect().height - local.height;
    // White, because the text's own colour comes from the style and is already in the picture.
    painter.DrawTexture(*picture_, src, Matrix2D::LocalToWorld(transform()) * Painter::QuadOf(local), Color::White());
}

std::optional<TextLink> TextRenderer::LinkAt(Vector2 screenPoint) const {
    auto camera = Camera::Main();
    if (!camera) return std::nullopt;
    return LinkAt(screenPoint, *camera);
}

std::optional<TextLink> TextRenderer::LinkAt(Vector2 screenPoint, const Camera& camera) const {
    Vector3 world = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    auto toLocal = Matrix2D::LocalToWorld(transform()).Inverse();
    // A transform that can't be inverted, such as one scaled to zero, has no local point to test.
    if (!toLocal) return std::nullopt;
    Vector2 local = toLocal->Apply({world.x, world.y});
    Rect r = LocalRect();
    Vector2 inBox = (local - Vector2{r.x, r.y}) * Sprite::kPixelsPerUnit;
    // Copied out, so the caller's link outlives the next layout rebuild.
    if (const TextLink* link = Layout().LinkAt(inBox)) return *link;
    return std::nullopt;
}

}  // namespace engine
