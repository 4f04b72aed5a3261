/*
 * Turns styled text into positioned pieces and paints them into textures. Build parses the text
 * into runs, cuts these into word tokens, assigns tokens to lines, merges neighbours into pieces,
 * then aligns the pieces and derives link rectangles from them. Each stage relies on the order
 * left by the one before. Pieces measure y downwards from the box's top, while link rectangles
 * measure it upwards from the bottom. Painting looks fonts up again by the name, size and weight
 * kept in each piece, and falls back to boxes spaced as they were measured.
 */
#include "engine/render/TextLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontCache.h"
#include "engine/render/RichText.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using detail::FontCache;

// Text without a font: a box a character, spaces narrower.
float BoxWidth(std::string_view s, int size) {
    float w = 0;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The UTF-8 lead byte gives the character's length: 0xC3 means 2 bytes, 0xE2 means 3.
        // Malformed bytes still advance, so the loop ends. At size 20, "a b" measures 12 + 6 + 12
        // = 30. PaintInto repeats these steps and widths, so change both together.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        w += (c == ' ' ? 0.3f : 0.6f) * size;
        i += len;
    }
    return w;
}

// descent is positive here, so ascent + descent is the extent of a line; lineSkip is the distance
// from one line to the next.
struct Metrics {
    float ascent, descent, lineSkip, height;
};

Metrics MetricsOf(TTF_Font* f, int size) {
    if (!f) return {0.8f * size, 0.2f * size, 1.2f * size, 1.0f * size};
    // SDL_ttf reports descent as a negative number, hence the sign change.
    return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
            static_cast<float>(TTF_FontLineSkip(f)), static_cast<float>(TTF_FontHeight(f))};
}

float Measure(TTF_Font* f, const std::string& text, int size) {
    if (text.empty()) return 0;
    if (!f) return BoxWidth(text, size);
    int w = 0, h = 0;
    // A non-zero result means the text could not be measured; the box estimate then keeps the
    // layout going.
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return BoxWidth(text, size);
    return static_cast<float>(w);
}

// run indexes the parsed runs. wordLength counts the bytes before the spaces and is 0 when a run
// starts with spaces. A line break has empty text.
struct Token {
    int run;
    std::string text;  // a word and the spaces after it
    size_t wordLength;
    bool lineBreak;
};

// Straight-alpha "over" of a coverage mask coloured c into an RGBA pixel.
void Over(std::uint8_t* d, Color c, float coverage) {
    float sa = coverage * c.a;
    // Past this point sa is above 0, so oa is too and mix can divide by it.
    if (sa <= 0) return;
    float da = d[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    auto mix = [&](float s, std::uint8_t dv) {
        // Dividing by oa keeps the colour unmultiplied. White at coverage 0.5 over a transparent
        // pixel stays white with alpha 128; over opaque black it becomes grey 128 with alpha 255.
        float v = (s * sa + dv / 255.0f * da * (1 - sa)) / oa;
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    d[0] = mix(c.r, d[0]);
    d[1] = mix(c.g, d[1]);
    d[2] = mix(c.b, d[2]);
    d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
}

}  // namespace

TextLayout TextLayout::Build(std::string_view text, const TextStyle& style, Vector2 box) {
    TextLayout out;
    ParsedText parsed = RichText::Parse(text, style);
    auto fontOf = [&](int size, bool bold) { return FontCache::Get(style.font, size, bold); };

    std::vector<Token> tokens;
    for (int r = 0; r < static_cast<int>(parsed.runs.size()); ++r) {
        const std::string& s = parsed.runs[static_cast<size_t>(r)].text;
        size_t i = 0;
        while (i < s.size()) {
            // Each newline is a token of its own, so two in a row leave an empty line between
            // them.
            if (s[i] == '\n') {
                tokens.push_back({r, {}, 0, true});
                ++i;
                continue;
            }
            // "ab  cd" becomes "ab  " with wordLength 2, then "cd". Tokens never cross runs, so a
            // word whose style changes midway is two tokens and may wrap there.
            size_t start = i;
            while (i < s.size() && s[i] != ' ' && s[i] != '\n') ++i;
            size_t word = i - start;
            while (i < s.size() && s[i] == ' ') ++i;
            tokens.push_back({r, s.substr(start, i - start), word, false});
        }
    }

    // Break into lines: a word that would cross the box's width starts a new line.
    bool wrap = style.wrap && box.x > 0;
    std::vector<int> lineOf(tokens.size(), 0);
    int line = 0;
    float x = 0;
    for (size_t t = 0; t < tokens.size(); ++t) {
        const Token& tk = tokens[t];
        if (tk.lineBreak) {
            lineOf[t] = line;
            ++line;
            x = 0;
            continue;
        }
        const TextRun& run = parsed.runs[static_cast<size_t>(tk.run)];
        TTF_Font* f = fontOf(run.size, run.bold);
        if (!f) out.boxes_ = true;
        // Measured without its spaces, so spaces after the last word may hang past the box instead
        // of forcing a break.
        float wordW = Measure(f, tk.text.substr(0, tk.wordLength), run.size);
        // In a box 100 wide with x at 70, a word of 40 moves to the next line. The x > 0 test lets
        // a word wider than the box stay at the start of a line, where another break would not
        // help.
        if (wrap && x > 0 && x + wordW > box.x) {
            ++line;
            x = 0;
        }
        lineOf[t] = line;
        x += Measure(f, tk.text, run.size);
    }
    // At least 1 even without tokens, so the line table is never empty, though LineCount() then
    // reports 0. A final newline adds an empty last line.
    int lineCount = line + 1;
    out.lines_ = tokens.empty() ? 0 : lineCount;

    // Merge neighbouring words of one run on one line into pieces and measure them whole.
    struct LineInfo {
        float width = 0, ascent = 0, descent = 0, skip = 0, top = 0;
        size_t first = 0, end = 0;
    };
    std::vector<LineInfo> lines(static_cast<size_t>(lineCount));
    Metrics base = MetricsOf(fontOf(style.size, style.bold), style.size);
    for (size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].lineBreak) continue;
        const Token& tk = tokens[t];
        auto& pieces = out.pieces_;
        // Joins just consecutive words of the same run and line. Measuring the joined text whole
        // matches how PaintInto renders it, in one call per piece.
        bool join = t > 0 && !tokens[t - 1].lineBreak && lineOf[t - 1] == lineOf[t] && tokens[t - 1].run == tk.run &&
                    !pieces.empty();
        if (join) {
            pieces.back().text += tk.text;
        } else {
            const TextRun& run = parsed.runs[static_cast<size_t>(tk.run)];
            Piece p;
            p.text = tk.text;
            p.font = style.font;
            p.size = run.size;
            p.bold = run.bold;
            p.color = run.color;
            p.link = run.link;
            p.y = static_cast<float>(lineOf[t]);  // line index until placed
            pieces.push_back(std::move(p));
        }
    }
    // Place pieces along their lines.
    size_t pi = 0;
    for (int l = 0; l < lineCount; ++l) {
        auto& li = lines[static_cast<size_t>(l)];
        li.first = pi;
        float px = 0, trailing = 0;
        li.ascent = li.descent = li.skip = 0;
        // Pieces are in line order and y still holds the line index, so a single pass with pi
        // finds each line's range. From here on, first and end identify the line, because y is
        // overwritten later.
        while (pi < out.pieces_.size() && static_cast<int>(out.pieces_[pi].y) == l) {
            Piece& p = out.pieces_[pi];
            TTF_Font* f = fontOf(p.size, p.bold);
            Metrics m = MetricsOf(f, p.size);
            p.x = px;
            p.width = Measure(f, p.text, p.size);
            p.height = m.height;
            size_t last = p.text.find_last_not_of(' ');
            float trimmed = last == std::string::npos ? 0 : Measure(f, p.text.substr(0, last + 1), p.size);
            // Overwritten for each piece, so after the loop it holds the spaces at the end of the
            // line's last piece.
            trailing = p.width - trimmed;
            if (last == std::string::npos) trailing = p.width;
            px += p.width;
            li.ascent = std::max(li.ascent, m.ascent);
            li.descent = std::max(li.descent, m.descent);
            li.skip = std::max(li.skip, m.lineSkip);
            ++pi;
        }
        li.end = pi;
        // A line without pieces takes the base style's metrics, so blank lines keep their height.
        if (li.first == li.end) {
            li.ascent = base.ascent;
            li.descent = base.descent;
            li.skip = base.lineSkip;
        }
        // Leaving out the trailing spaces keeps them from shifting centred or right-aligned text.
        li.width = std::max(0.0f, px - trailing);
    }
    float y = 0;
    float contentW = 0;
    for (int l = 0; l < lineCount; ++l) {
        auto& li = lines[static_cast<size_t>(l)];
        li.top = y;
        // Line spacing applies between lines, not after the last one. Two fontless lines at size
        // 20 and spacing 1 take 24 + 20 = 44 pixels.
        float height = l + 1 < lineCount ? li.skip * style.lineSpacing : li.ascent + li.descent;
        y += height;
        contentW = std::max(contentW, li.width);
    }
    out.content_ = {std::ceil(contentW), std::ceil(tokens.empty() ? 0 : y)};
    out.size_ = {box.x > 0 ? box.x : out.content_.x, box.y > 0 ? box.y : out.content_.y};

    float alignX = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? 0.5f : 1;
    float alignY = style.verticalAlign == TextVerticalAlign::Top      ? 0
                   : style.verticalAlign == TextVerticalAlign::Middle ? 0.5f
                                                                      : 1;
    // Negative when the text is taller than the box, unless aligned to the top: 44 pixels centred
    // in 40 start at -2 and spill over both edges. Rounding keeps the offset on whole pixels.
    float dy = std::round((out.size_.y - out.content_.y) * alignY);
    for (int l = 0; l < lineCount; ++l) {
        auto& li = lines[static_cast<size_t>(l)];
        float dx = std::round((out.size_.x - li.width) * alignX);
        for (size_t k = li.first; k < li.end; ++k) {
            Piece& p = out.pieces_[k];
            Metrics m = MetricsOf(fontOf(p.size, p.bold), p.size);
            p.x += dx;
            // Puts all pieces of a line on one baseline: a piece with ascent 8 beside one with
            // ascent 16 sits 8 pixels lower.
            p.y = dy + li.top + (li.ascent - m.ascent);
        }
    }

    // Links: their text from the parse, their rectangles from the pieces, one a line.
    for (int id = 0; id < static_cast<int>(parsed.links.size()); ++id) {
        TextLink link;
        link.id = parsed.links[static_cast<size_t>(id)];
        for (const auto& run : parsed.runs)
            if (run.link == id) link.text += run.text;
        for (int l = 0; l < lineCount; ++l) {
            const auto& li = lines[static_cast<size_t>(l)];
            // Inverted bounds, so a line holding no piece of this link fails the x1 <= x0 test
            // below.
            float x0 = 1e30f, x1 = -1e30f;
            for (size_t k = li.first; k < li.end; ++k) {
                const Piece& p = out.pieces_[k];
                if (p.link != id) continue;
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x + p.width);
            }
            if (x1 <= x0) continue;
            float top = dy + li.top, h = li.ascent + li.descent;
            link.rects.push_back({x0, out.size_.y - (top + h), x1 - x0, h});
        }
        // A link that covers no area is left out, so Links() can be shorter than the parsed list.
        if (!link.rects.empty()) out.links_.push_back(std::move(link));
    }
    return out;
}

// The result points into links_, so it is valid just while this layout exists unchanged. Where
// rectangles overlap, the earlier link wins.
const TextLink* TextLayout::LinkAt(Vector2 point) const {
    for (const auto& link : links_)
        for (const auto& r : link.rects)
            if (r.Contains(point)) return &link;
    return nullptr;
}

const TextLink* TextLayout::LinkAt(Vector2 screenPoint, Rect placed) const {
    if (placed.width <= 0 || placed.height <= 0) return nullptr;
    // With placed at x 50 and 200 wide over a layout 100 wide, screen x 150 maps to 50. y is
    // scaled but not flipped, so screenPoint and placed must count it upwards.
    Vector2 local{(screenPoint.x - placed.x) / placed.width * size_.x,
                  (screenPoint.y - placed.y) / placed.height * size_.y};
    return LinkAt(local);
}

std::shared_ptr<Texture> TextLayout::Rasterize(std::shared_ptr<Texture> reuse) const {
    int w = std::max(1, static_cast<int>(std::ceil(size_.x)));
    int h = std::max(1, static_cast<int>(std::ceil(size_.y)));
    if (reuse && reuse->Width() == w && reuse->Height() == h) {
        // PaintInto blends over what is there, so the old text has to be cleared first. The
        // texture is changed in place, which other holders of it will see.
        std::fill(reuse->Pixels().begin(), reuse->Pixels().end(), std::uint8_t{0});
    } else {
        reuse = Texture::Create(w, h, "text");
    }
    PaintInto(*reuse, 0, 0);
    reuse->MarkDirty();
    return reuse;
}

void TextLayout::PaintInto(Texture& target, int ox, int oy) const {
    const int tw = target.Width(), th = target.Height();
    auto px = target.Pixels();
    auto plot = [&](int x, int y, Color c, float coverage) {
        // Clips every pixel to the texture, so negative offsets and text larger than the target
        // are allowed.
        if (x < 0 || y < 0 || x >= tw || y >= th) return;
        Over(&px[(static_cast<size_t>(y) * tw + x) * 4], c, coverage);
    };
    for (const auto& p : pieces_) {
        int x0 = ox + static_cast<int>(std::lround(p.x)), y0 = oy + static_cast<int>(std::lround(p.y));
        TTF_Font* f = FontCache::Get(p.font, p.size, p.bold);
        if (!f) {
            // Outlined boxes where the glyphs would be.
            float cx = static_cast<float>(x0);
            size_t i = 0;
            while (i < p.text.size()) {
                unsigned char c = static_cast<unsigned char>(p.text[i]);
                size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
                float adv = (c == ' ' ? 0.3f : 0.6f) * p.size;
                if (c != ' ') {
                    // At size 20 a box spans x 2 to 10 of the 12 pixel advance and y 4 to 18 below
                    // the piece's top.
                    int bx0 = static_cast<int>(cx + 0.1f * p.size), bx1 = static_cast<int>(cx + 0.5f * p.size);
                    int by0 = y0 + static_cast<int>(0.2f * p.size), by1 = y0 + static_cast<int>(0.9f * p.size);
                    for (int x = bx0; x <= bx1; ++x) {
                        plot(x, by0, p.color, 1);
                        plot(x, by1, p.color, 1);
                    }
                    for (int y = by0; y <= by1; ++y) {
                        plot(bx0, y, p.color, 1);
                        plot(bx1, y, p.color, 1);
                    }
                }
                cx += adv;
                i += len;
            }
            continue;
        }
        if (p.text.find_first_not_of(' ') == std::string::npos) continue;
        // Rendered in white because just the alpha is read, as coverage; the piece's own colour is
        // applied by plot.
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // The loop below takes alpha from the top 8 bits of each 32-bit pixel, which holds for
        // ARGB8888, so other formats are converted first.
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                // Rows are stepped by pitch, in bytes, since a surface row may be padded beyond
                // its width.
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
                for (int x = 0; x < argb->w; ++x) {
                    std::uint32_t a = row[x] >> 24;
                    if (a) plot(x0 + x, y0 + y, p.color, a / 255.0f);
                }
            }
            SDL_UnlockSurface(argb);
            // argb may be s itself; freeing it here just when it is a converted copy avoids
            // freeing s twice.
            if (argb != s) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(s);
    }
    // Reports the layout's box as changed, not the exact pixels written. Rasterize and
    // StandIn::Paint call MarkDirty without a range afterwards.
    target.MarkDirty(ox, oy, static_cast<int>(std::ceil(size_.x)), static_cast<int>(std::ceil(size_.y)));
}

}  // namespace engine
