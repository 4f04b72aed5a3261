#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextStyle.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Camera;
class Texture;

// Text in the world at its object, 100 pixels of font size a world unit. The text is set and
// painted again only when it, its style, its box or the language changes.
class TextRenderer : public Renderer {
    ENGINE_REFLECT(TextRenderer);

public:
    TextRenderer();
    ~TextRenderer() override;

    const std::string& Text() const { return text_; }
    void SetText(std::string_view text);
    const TextStyle& Style() const { return style_; }
    void SetStyle(TextStyle style);
    void SetFont(std::string font);
    void SetFontSize(int pixels);
    void SetColor(Color color);
    void SetAlignment(TextAlign align);
    void SetRichText(bool on);

    // World units; a zero side fits the text.
    Vector2 BoxSize() const { return box_; }
    void SetBoxSize(Vector2 size);
    // Fraction of the box at the object's position; (0.5, 0.5) is the centre.
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }

    const TextLayout& Layout() const;
    // The link under a screen point, seen through the main camera or the one given.
    std::optional<TextLink> LinkAt(Vector2 screenPoint) const;
    std::optional<TextLink> LinkAt(Vector2 screenPoint, const Camera& camera) const;

    Bounds WorldBounds() const override;
    void Draw(Painter& painter) override;

protected:
    std::optional<Rect> LocalBounds() const override { return LocalRect(); }

private:
    std::string TextValue() const { return text_; }
    void SetTextValue(std::string text) { SetText(text); }
    std::string Font() const { return style_.font; }
    int FontSize() const { return style_.size; }
    Color TextColor() const { return style_.color; }
    TextAlign Alignment() const { return style_.align; }
    bool RichText() const { return style_.rich; }
    Rect LocalRect() const;
    void Changed();

    std::string text_;
    TextStyle style_;
    Vector2 box_;
    Vector2 pivot_{0.5f, 0.5f};
    mutable TextLayout layout_;
    mutable bool stale_ = true;
    mutable std::string language_;
    std::shared_ptr<Texture> picture_;
    mutable bool pictureStale_ = true;
};

}  // namespace engine
