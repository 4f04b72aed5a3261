/*
 * Follows text from markup to pixels. RichText::Parse splits markup into styled runs,
 * TextLayout::Build places them in a box and records where the links lie, and a TextRenderer on a
 * scene object draws the result and answers taps. The parser and layout tests need no graphics;
 * only the last test runs on the off-screen frame of RenderTest. Font registrations and the
 * current language are shared engine state, so the test that breaks them resets the engine at both
 * ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextRenderer.h"

namespace engine::test {
namespace {

TEST(RichTextTest, ReadsTheSubsetAndKeepsEverythingElseAsText) {
    TextStyle base;
    base.size = 40;
    base.color = Color::White();
    // One expected run of uniform style; an empty link means that the run belongs to no link.
    struct Expect {
        std::string text;
        Rgb color;
        float alpha;
        bool bold;
        int size;
        std::string link;
    };
    struct Case {
        const char* markup;
        std::vector<Expect> runs;
    };
    const Rgb white{255, 255, 255};
    // A run ends where the style changes, so the space between the bold word and the small one is
    // a run of its own. Hex 80 is 128, giving alpha 128 / 255, and 50% of the base size 40 is 20.
    // Tags outside the subset, a bare < and a colour that cannot be read stay in the text, and
    // together they still form a single run.
    const Case cases[] = {
        {"plain", {{"plain", white, 1, false, 40, ""}}},
        {"a<color=#ff0000>b</color>c",
         {{"a", white, 1, false, 40, ""}, {"b", kRed, 1, false, 40, ""}, {"c", white, 1, false, 40, ""}}},
        {"<color=#00ff0080>half</color>", {{"half", kGreen, 128 / 255.0f, false, 40, ""}}},
        {"<alpha=#33>faint", {{"faint", white, 0x33 / 255.0f, false, 40, ""}}},
        {"<b>bold</b> <size=20>small</size><size=50%>half</size>",
         {{"bold", white, 1, true, 40, ""},
          {" ", white, 1, false, 40, ""},
          {"small", white, 1, false, 20, ""},
          {"half", white, 1, false, 20, ""}}},
        {"go <link=\"shop\">here</link>!",
         {{"go ", white, 1, false, 40, ""}, {"here", white, 1, false, 40, "shop"}, {"!", white, 1, false, 40, ""}}},
        {"<i>x</i> 1 < 2 <color=nope>", {{"<i>x</i> 1 < 2 <color=nope>", white, 1, false, 40, ""}}},
        {"<color=blue>Синий</color>", {{"Синий", kBlue, 1, false, 40, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        ParsedText parsed = RichText::Parse(c.markup, base);
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(parsed.runs.size(), c.runs.size());
        for (size_t i = 0; i < c.runs.size(); ++i) {
            const auto& run = parsed.runs[i];
            const auto& want = c.runs[i];
            EXPECT_EQ(run.text, want.text);
            EXPECT_EQ(ToRgb(run.color), want.color);
            EXPECT_NEAR(run.color.a, want.alpha, 1e-3f);
            EXPECT_EQ(run.bold, want.bold);
            EXPECT_EQ(run.size, want.size);
            // A run holds an index into parsed.links, and a negative index means no link. It has
            // to be tested before the cast to size_t, which would turn -1 into a huge index.
            EXPECT_EQ(run.link < 0 ? std::string() : parsed.links[static_cast<size_t>(run.link)], want.link);
        }
    }
    TextStyle plain = base;
    // With rich text off, even a supported tag is kept as literal text.
    plain.rich = false;
    EXPECT_EQ(RichText::Parse("<b>x</b>", plain).runs.at(0).text, "<b>x</b>");
}

TEST(TextLayoutTest, LinksAreFoundUnderTheirWordsOnEveryLine) {
    Engine::Reset();
    TextStyle style;
    style.size = 30;
    TextLayout one = TextLayout::Build("Tap <link=\"shop\">here</link> now", style);
    ASSERT_FALSE(one.UsedBoxes());
    ASSERT_EQ(one.Links().size(), 1u);
    const TextLink& link = one.Links()[0];
    EXPECT_EQ(link.id, "shop");
    EXPECT_EQ(link.text, "here");
    ASSERT_EQ(link.rects.size(), 1u);
    Rect r = link.rects[0];
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // LinkAt returns a pointer into the layout's own list, so the test compares addresses, and a
    // miss is nullptr.
    EXPECT_EQ(one.LinkAt(centre), &link);
    EXPECT_EQ(one.LinkAt({2, centre.y}), nullptr);                 // on "Tap"
    EXPECT_EQ(one.LinkAt({one.Size().x - 2, centre.y}), nullptr);  // on "now"
    // The same box shown at twice its size at (100, 50) on screen.
    Rect placed{100, 50, one.Size().x * 2, one.Size().y * 2};
    // The point is scaled back into the box before the lookup: with a centre of (60, 15), screen
    // point (220, 80) becomes ((220 - 100) / 2, (80 - 50) / 2) = (60, 15).
    EXPECT_EQ(one.LinkAt({100 + centre.x * 2, 50 + centre.y * 2}, placed), &link);

    // A narrow box wraps the link over two lines; both halves answer.
    TextLayout wrapped = TextLayout::Build("See <link=\"terms\">the terms and rules</link>", style, {150, 0});
    ASSERT_EQ(wrapped.Links().size(), 1u);
    ASSERT_GE(wrapped.Links()[0].rects.size(), 2u);
    EXPECT_GE(wrapped.LineCount(), 2);
    for (const Rect& part : wrapped.Links()[0].rects) {
        // 150 is the wrap width given to Build; the extra half pixel leaves room for rounding.
        EXPECT_LE(part.x + part.width, 150.5f);
        EXPECT_EQ(wrapped.LinkAt({part.x + part.width / 2, part.y + part.height / 2}), &wrapped.Links()[0]);
    }
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    TextStyle style;
    style.size = 20;
    // An alignment pair and the place it should give. For a word 40 pixels wide in the 300-pixel
    // box the free space is 260, so fx of 0, 0.5 and 1 puts its left edge at 0, 130 and 260.
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        float fx, fy;  // where the line's left and top sit, as a fraction of the free space
    };
    const Case cases[] = {{TextAlign::Left, TextVerticalAlign::Top, 0, 0},
                          {TextAlign::Center, TextVerticalAlign::Middle, 0.5f, 0.5f},
                          {TextAlign::Right, TextVerticalAlign::Bottom, 1, 1}};
    for (const auto& c : cases) {
        style.align = c.align;
        style.verticalAlign = c.vertical;
        TextLayout t = TextLayout::Build("Кот", style, {300, 200});
        // A short word in one style must stay in one piece, or p would describe only part of the
        // line.
        ASSERT_EQ(t.Pieces().size(), 1u);
        const auto& p = t.Pieces()[0];
        EXPECT_GT(p.width, 10);
        EXPECT_NEAR(p.x, (300 - p.width) * c.fx, 1.5f);
        EXPECT_NEAR(p.y, (200 - t.ContentSize().y) * c.fy, 1.5f);
    }
}

TEST(TextLayoutTest, MissingFontsAreLoggedOnceThenFallBackThenDrawBoxes) {
    Engine::Reset();
    LogCapture log;
    Fonts::Register("Gone", "/nonexistent/gone-font.ttf");
    Fonts::SetForLanguage("th", "Gone");
    // The language's font is now one whose file does not exist, so both builds below have to fall
    // back, yet only the first may log a warning.
    Fonts::SetLanguage("th");
    TextStyle style;
    TextLayout a = TextLayout::Build("hello", style);
    TextLayout b = TextLayout::Build("again", style);
    EXPECT_FALSE(a.UsedBoxes());  // the default font stood in
    EXPECT_GT(a.Size().x, 0);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsPart("Gone"));

    // Takes away the fallback too. With neither font available, the text is laid out as boxes that
    // still have a size and can be drawn.
    Fonts::Register(Fonts::kDefault, "/nonexistent/default-font.ttf");
    TextLayout boxes = TextLayout::Build("no font", style);
    TextLayout more = TextLayout::Build("at all", style);
    EXPECT_TRUE(boxes.UsedBoxes());
    EXPECT_GT(boxes.Size().x, 0);
    auto picture = boxes.Rasterize();
    ASSERT_TRUE(picture);
    int inked = 0;
    // Starts at byte 3 and steps by 4 to read just the alpha bytes, counting the pixels that are
    // not fully transparent.
    for (size_t i = 3; i < picture->Pixels().size(); i += 4) inked += picture->Pixels()[i] > 0;
    EXPECT_GT(inked, 0);
    // Four builds gave two warnings in all, one for each missing font.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 2);
    // Brings back the default language and a working default font, so later tests do not inherit
    // the broken registrations.
    Engine::Reset();
    EXPECT_EQ(Fonts::Language(), "en");
    EXPECT_FALSE(TextLayout::Build("back", style).UsedBoxes());
}

using TextRendererTest = RenderTest;

TEST_F(TextRendererTest, WorldTextDrawsAndAnswersTapsOnLinks) {
    auto o = Object::Create("label");
    o.transform().SetPosition({0.5f, 0.5f, 0});
    auto text = o.AddComponent<TextRenderer>();
    TextStyle style;
    style.size = 40;
    style.color = Color::White();
    text->SetStyle(style);
    text->SetText("Play <link=\"go\">now</link>");

    Image f = Frame();
    Bounds b = text->WorldBounds();
    int white = 0;
    // A step of 0.01 units is one pixel at 100 pixels a unit, so the loops sweep the label about
    // pixel by pixel. The threshold of 200 counts the bright body of the glyphs and skips their
    // faint edges.
    for (float x = b.Min().x; x < b.Max().x; x += 0.01f)
        for (float y = b.Min().y; y < b.Max().y; y += 0.01f) white += At(f, x, y).r > 200;
    EXPECT_GT(white, 30);
    // Column 50, row 250: far from the label, so it must still show the background.
    EXPECT_EQ(At(f, -1.5f, -1), kBlack);

    const TextLink& link = text->Layout().Links().at(0);
    Rect r = link.rects.at(0);
    // Box pixels to world (the box is centred on the object) to screen.
    Vector2 size = text->Layout().Size();
    // Measures from the box's centre, then divides by 100 pixels a unit. In a box 120 wide, a link
    // centred at 90 lies at 0.5 + (90 - 60) / 100 = 0.8 in world x.
    Vector3 world{0.5f + (r.x + r.width / 2 - size.x / 2) / 100, 0.5f + (r.y + r.height / 2 - size.y / 2) / 100, 0};
    Vector3 screen = camera->WorldToScreenPoint(world);
    auto hit = text->LinkAt({screen.x, screen.y});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, "go");
    EXPECT_EQ(hit->text, "now");
    // Five pixels in from the label's left edge, on the word before the link.
    Vector3 onPlay = camera->WorldToScreenPoint({b.Min().x + 0.05f, 0.5f, 0});
    EXPECT_FALSE(text->LinkAt({onPlay.x, onPlay.y}));
}

}  // namespace
}  // namespace engine::test
