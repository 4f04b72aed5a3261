/*
 * Draws text through three cached stages: the text and style, a TextLayout built for one pixel box
 * and scale, and a picture rasterized from it. The text and style setters call Changed, which
 * marks the later stages stale; the work waits until LayoutAt or Paint needs them. Preferred sizes
 * are measured apart from this, at the unscaled font size, and kept until the text or style
 * changes. SetColor takes a shorter path, because colour does not alter the layout's size.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPaint.h"

namespace engine {

ENGINE_REGISTER(Label, "Engine.UI.Label") {
    t.Base<Graphic>();
    t.Property("text", &Label::TextValue, &Label::SetTextValue);
    t.Property("font", &Label::FontValue, &Label::SetFont);
    t.Property("fontSize", &Label::FontSize, &Label::SetFontSize);
    t.Property("bold", &Label::Bold, &Label::SetBold);
    t.Property("alignment", &Label::TextAlignValue, &Label::SetTextAlignValue);
    t.Property("verticalAlignment", &Label::VerticalValue, &Label::SetVerticalValue);
    t.Property("richText", &Label::RichText, &Label::SetRichText);
    t.Property("wrap", &Label::Wrap, &Label::SetWrap);
    t.Property("lineSpacing", &Label::LineSpacing, &Label::SetLineSpacing);
}

Label::Label() { color_ = Color::Black(); }
Label::~Label() = default;

void Label::Changed() {
    stale_ = true;
    pictureStale_ = true;
    // A negative value marks a preferred size as not measured.
    preferredWidth_ = preferredHeight_ = -1;
    MarkLayoutDirty();
}

void Label::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    Changed();
}

void Label::SetFont(std::string font) {
    if (font == style_.font) return;
    style_.font = std::move(font);
    Changed();
}

void Label::SetFontSize(int size) {
    if (size == style_.size) return;
    style_.size = size;
    Changed();
}

void Label::SetBold(bool on) {
    if (on == style_.bold) return;
    style_.bold = on;
    Changed();
}

void Label::SetAlignment(TextAlign align) {
    if (align == style_.align) return;
    style_.align = align;
    Changed();
}

void Label::SetVerticalAlignment(TextVerticalAlign align) {
    if (align == style_.verticalAlign) return;
    style_.verticalAlign = align;
    Changed();
}

TextAnchor Label::Anchor() const {
    int column = static_cast<int>(style_.align);
    int row = static_cast<int>(style_.verticalAlign);
    // Anchors are numbered row by row with three columns: row 1, column 2 gives 5, and SetAnchor
    // splits 5 back into 5 / 3 = 1 and 5 % 3 = 2.
    return static_cast<TextAnchor>(row * 3 + column);
}

void Label::SetAnchor(TextAnchor anchor) {
    int v = static_cast<int>(anchor);
    SetAlignment(static_cast<TextAlign>(v % 3));
    SetVerticalAlignment(static_cast<TextVerticalAlign>(v / 3));
}

void Label::SetRichText(bool on) {
    if (on == style_.rich) return;
    style_.rich = on;
    Changed();
}

void Label::SetWrap(bool on) {
    if (on == style_.wrap) return;
    style_.wrap = on;
    Changed();
}

void Label::SetLineSpacing(float spacing) {
    if (spacing == style_.lineSpacing) return;
    style_.lineSpacing = spacing;
    Changed();
}

void Label::SetColor(Color color) {
    // Alpha is applied when drawn; only a new hue paints the picture again.
    bool hue = color.r != color_.r || color.g != color_.g || color.b != color_.b;
    color_ = color;
    // The layout is built with the colour in its style, so it has to be rebuilt along with the
    // picture. The size stays the same, so no layout pass is requested.
    if (hue) pictureStale_ = stale_ = true;
}

float Label::CurrentScale() const {
    auto canvas = GetCanvas();
    float s = canvas ? canvas->ScaleFactor() : 1;
    // Without a canvas, or with a scale of zero or less, the text is set at one pixel per unit.
    return s > 0 ? s : 1;
}

const TextLayout& Label::LayoutAt(Vector2 box, float scale) const {
    // Scales are kept to hundredths so a layout does not churn on float noise.
    scale = std::round(scale * 100) / 100;
    if (scale <= 0) scale = 1;
    Vector2 px{std::round(box.x * scale), std::round(box.y * scale)};
    // An empty font name follows the language, so a language switch makes the layout stale; a
    // label with a named font keeps its layout.
    if (!stale_ && style_.font.empty() && language_ != Fonts::Language()) stale_ = true;
    // One layout is kept at a time: asking for another box or scale replaces it, and the content
    // behind references returned earlier changes with it.
    if (stale_ || px != layoutBox_ || scale != layoutScale_) {
        TextStyle style = style_;
        // The font is scaled to whole pixels, at least 1: size 14 at scale 1.5 becomes 21.
        style.size = std::max(1, static_cast<int>(std::lround(style_.size * scale)));
        // Built fully opaque, because Paint applies the alpha; baking it in here would apply it
        // twice.
        style.color = {color_.r, color_.g, color_.b, 1};
        language_ = Fonts::Language();
        layout_ = TextLayout::Build(text_, style, {std::max(1.0f, px.x), std::max(1.0f, px.y)});
        layoutBox_ = px;
        layoutScale_ = scale;
        stale_ = false;
        // The picture came from the old layout, so Paint must rasterize again.
        pictureStale_ = true;
    }
    return layout_;
}

const TextLayout& Label::Layout() const {
    auto rect = GetRectTransform();
    Vector2 size = rect ? rect->Size() : Vector2{};
    return LayoutAt(size, CurrentScale());
}

float Label::PreferredWidth() const {
    if (preferredWidth_ < 0) {
        TextStyle style = style_;
        // Measured without wrapping, since the preferred width is what the text takes when its
        // lines are not broken to fit.
        style.wrap = false;
        preferredWidth_ = text_.empty() ? 0 : TextLayout::Build(text_, style, {}).ContentSize().x;
    }
    return preferredWidth_;
}

float Label::PreferredHeight() const {
    auto rect = GetRectTransform();
    float width = rect ? rect->Size().x : 0;
    // Wrapped text grows taller as it narrows, so the cached height holds only for the width it
    // was measured at.
    if (preferredHeight_ < 0 || width != preferredForWidth_) {
        preferredForWidth_ = width;
        preferredHeight_ = text_.empty() ? 0 : TextLayout::Build(text_, style_, {std::max(0.0f, width), 0}).ContentSize().y;
    }
    return preferredHeight_;
}

std::optional<TextLink> Label::LinkAt(Vector2 screenPoint) const {
    auto rect = GetRectTransform();
    if (!rect) return std::nullopt;
    const TextLayout& layout = Layout();
    if (layout.Links().empty()) return std::nullopt;
    const TextLink* link = layout.LinkAt(screenPoint, rect->ScreenRect());
    if (!link) return std::nullopt;
    // Returned as a copy, because the link belongs to the cached layout and a later rebuild would
    // replace it.
    return *link;
}

void Label::Paint(const detail::UiPaint& paint) {
    if (text_.empty()) return;
    const TextLayout& layout = LayoutAt({paint.rect.width, paint.rect.height}, paint.pixelScale);
    if (layout.Pieces().empty()) return;
    if (pictureStale_ || !picture_) {
        // The old picture is handed over to Rasterize, and whatever comes back takes its place.
        picture_ = layout.Rasterize(std::move(picture_));
        pictureStale_ = false;
    }
    if (!picture_) return;
    float scale = layoutScale_ > 0 ? layoutScale_ : 1;
    Rect src{0, 0, static_cast<float>(picture_->Width()), static_cast<float>(picture_->Height())};
    // The picture hangs from the rectangle's top left at its own pixel size.
    Rect local{paint.rect.x, paint.rect.y + paint.rect.height - src.height / scale, src.width / scale, src.height / scale};
    // The text colour is already in the picture, so red, green and blue come from the tint alone,
    // while alpha multiplies both: 0.5 x 0.5 draws at 0.25.
    Color tint{tint_.r, tint_.g, tint_.b, color_.a * tint_.a};
    detail::PaintQuad(paint, picture_.get(), src, local, tint);
}

}  // namespace engine
