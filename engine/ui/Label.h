#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/TextLayout.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Texture;

// Text set inside the element's rectangle through the render facility's text layout, rich
// text included (<color>, <alpha>, <b>, <size>, <link>). The picture is painted at the screen's
// pixel density and again only when the text, its style, the rectangle or the language changes;
// alpha (the colour's and the canvas groups') is applied when drawn, so fades cost nothing.
// Its preferred layout size is the text's.
class Label : public Graphic, public ILayoutElement {
    ENGINE_REFLECT(Label);

public:
    Label();
    ~Label() override;

    const std::string& Text() const { return text_; }
    void SetText(std::string_view text);
    // A font name registered with Fonts; empty follows the current language's font.
    const std::string& Font() const { return style_.font; }
    void SetFont(std::string font);
    int FontSize() const { return style_.size; }
    void SetFontSize(int size);
    bool Bold() const { return style_.bold; }
    void SetBold(bool on);
    TextAlign Alignment() const { return style_.align; }
    void SetAlignment(TextAlign align);
    TextVerticalAlign VerticalAlignment() const { return style_.verticalAlign; }
    void SetVerticalAlignment(TextVerticalAlign align);
    // Both alignments at once.
    TextAnchor Anchor() const;
    void SetAnchor(TextAnchor anchor);
    // False draws the markup as written (remote text).
    bool RichText() const { return style_.rich; }
    void SetRichText(bool on);
    bool Wrap() const { return style_.wrap; }
    void SetWrap(bool on);
    float LineSpacing() const { return style_.lineSpacing; }
    void SetLineSpacing(float spacing);

    void SetColor(Color color) override;

    // The <link> under a screen point, with its id and text.
    std::optional<TextLink> LinkAt(Vector2 screenPoint) const;
    // The text set in the rectangle at the current pixel density.
    const TextLayout& Layout() const;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;

    void Paint(const detail::UiPaint& paint) override;

private:
    void Changed();
    const TextLayout& LayoutAt(Vector2 box, float scale) const;
    float CurrentScale() const;
    int TextAlignValue() const { return static_cast<int>(style_.align); }
    void SetTextAlignValue(int v) { SetAlignment(static_cast<TextAlign>(v)); }
    int VerticalValue() const { return static_cast<int>(style_.verticalAlign); }
    void SetVerticalValue(int v) { SetVerticalAlignment(static_cast<TextVerticalAlign>(v)); }
    std::string TextValue() const { return text_; }
    void SetTextValue(std::string text) { SetText(text); }
    std::string FontValue() const { return style_.font; }

    std::string text_;
    TextStyle style_;

    mutable TextLayout layout_;
    mutable bool stale_ = true;
    mutable Vector2 layoutBox_;
    mutable float layoutScale_ = 0;
    mutable std::string language_;
    std::shared_ptr<Texture> picture_;
    mutable bool pictureStale_ = true;

    mutable float preferredWidth_ = -1;
    mutable float preferredHeight_ = -1;
    mutable float preferredForWidth_ = -1;
};

}  // namespace engine
