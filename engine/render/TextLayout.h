#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"

namespace engine {

class Texture;

// A <link> of laid-out text: its id, its text and where it lies.
struct TextLink {
    std::string id;
    std::string text;
    std::vector<Rect> rects;  // one a line it spans; box pixels, origin at the bottom left
};

// Text set into lines inside a box: measured, wrapped and aligned, ready to be painted into a
// picture and hit-tested for links. Building measures with the font; nothing here draws.
class TextLayout {
public:
    // A piece of one line in one style; x and y are the top left of its glyph box in box
    // pixels measured from the box's top left.
    struct Piece {
        std::string text;
        std::string font;
        int size = 0;
        bool bold = false;
        Color color;
        int link = -1;
        float x = 0, y = 0, width = 0, height = 0;
    };

    TextLayout() = default;
    // box is in pixels; a zero width does not wrap and takes the text's width, a zero height
    // takes the text's height.
    static TextLayout Build(std::string_view text, const TextStyle& style, Vector2 box = {});

    Vector2 Size() const { return size_; }
    Vector2 ContentSize() const { return content_; }
    int LineCount() const { return lines_; }
    const std::vector<Piece>& Pieces() const { return pieces_; }
    const std::vector<TextLink>& Links() const { return links_; }
    // True when no font could be opened and the text was set as boxes.
    bool UsedBoxes() const { return boxes_; }

    // point in box pixels, origin at the bottom left; none when it is on no link.
    const TextLink* LinkAt(Vector2 point) const;
    // The same for a screen point when the box is shown stretched over placed (screen pixels).
    const TextLink* LinkAt(Vector2 screenPoint, Rect placed) const;

    // The text painted into a transparent picture of Size() (rounded up). reuse is refilled
    // and returned when it already has that size.
    std::shared_ptr<Texture> Rasterize(std::shared_ptr<Texture> reuse = nullptr) const;
    // Paints over what the texture holds, the box's top left at (x, y) pixels from its top left.
    void PaintInto(Texture& target, int x, int y) const;

private:
    std::vector<Piece> pieces_;
    std::vector<TextLink> links_;
    Vector2 size_;
    Vector2 content_;
    int lines_ = 0;
    bool boxes_ = false;
};

}  // namespace engine
