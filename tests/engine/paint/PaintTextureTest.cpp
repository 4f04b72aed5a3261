#include "engine/paint/PaintTexture.h"

#include "engine/paint/HtmlColor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <utility>

namespace engine {
namespace {

constexpr std::uint32_t kRed = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Left half opaque red, right half fully transparent.
std::shared_ptr<const Image> HalfRed(int width, int height) {
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->pixels.assign(static_cast<size_t>(width * height * 4), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) {
            auto* p = image->pixels.data() + (y * width + x) * 4;
            p[0] = 255;
            p[3] = 255;
        }
    return image;
}

SphereBrush Blend(float radius, Color color = Color::White(), float hardness = 1) {
    return {BrushMode::Blend, color, radius, hardness};
}
SphereBrush Uncover(float radius, float hardness = 1) { return {BrushMode::Uncover, Color::White(), radius, hardness}; }

std::set<std::pair<int, int>> ChangedPixels(const PaintTexture& t, std::uint32_t from) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (t.Pixel(x, y) != from) out.insert({x, y});
    return out;
}

TEST(PaintTexture, CountsEachChangedPixelOnceWhateverTheStrokes) {
    PaintTexture t(8, 8);
    EXPECT_EQ(t.ChangedCount(), 0);
    EXPECT_EQ(t.TotalCount(), 64);

    // At the corner only the centres within 2 px of (0, 0) are reached: (0,0), (1,0), (0,1).
    EXPECT_EQ(t.Paint(Blend(2), {0, 0}), 3);
    EXPECT_EQ(ChangedPixels(t, 0), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(t.ChangedCount(), 3);

    EXPECT_EQ(t.Paint(Blend(2), {0, 0}), 0);  // the same dab again changes nothing
    EXPECT_EQ(t.ChangedCount(), 3);

    // Overlaps two of them and adds (2,0), (3,0), (1,1), (2,1).
    EXPECT_EQ(t.Paint(Blend(2), {2, 0}), 4);
    EXPECT_EQ(t.ChangedCount(), 7);

    // A brush wholly off the texture, or without size or strength, does nothing.
    EXPECT_EQ(t.Paint(Blend(2), {-5, -5}), 0);
    EXPECT_EQ(t.Paint(Blend(0), {4, 4}), 0);
    EXPECT_EQ(t.Paint(Blend(-3), {4, 4}), 0);
    EXPECT_EQ(t.Paint(Blend(3, Color(1, 1, 1, 0)), {4, 4}), 0);
    EXPECT_EQ(t.Paint(Blend(3), {std::nanf(""), 4}), 0);
    EXPECT_EQ(t.ChangedCount(), 7);

    t.Clear();
    EXPECT_EQ(t.ChangedCount(), 0);
}

TEST(PaintTexture, UncoverCountsOnlyWhereThePictureDiffersFromTheCanvas) {
    PaintTexture t(8, 8);
    t.SetBase(HalfRed(8, 8));
    EXPECT_EQ(t.Paint(Uncover(20), {4, 4}), 32);  // the transparent half is already "uncovered"
    EXPECT_EQ(t.ChangedCount(), 32);
    EXPECT_EQ(t.Pixel(0, 7), kRed);
    EXPECT_EQ(t.Pixel(7, 0), 0u);

    // Painting white and uncovering again brings the transparent half back to its start.
    t.Paint(Blend(20), {4, 4});
    EXPECT_EQ(t.ChangedCount(), 64);
    t.Paint(Uncover(20), {4, 4});
    EXPECT_EQ(t.ChangedCount(), 32);

    PaintTexture bare(4, 4);
    EXPECT_EQ(bare.Paint(Uncover(20), {2, 2}), 0);  // nothing to uncover
}

// The easel's set-up: the picture is the reference, so the count is what is still hidden.
TEST(PaintTexture, AgainstAReferencePictureCountsWhatStillDiffers) {
    PaintTexture t(8, 8);
    auto picture = HalfRed(8, 8);
    t.SetBase(picture);
    t.SetReference(picture);
    EXPECT_EQ(t.ChangedCount(), 32);
    t.Paint(Uncover(2), {0, 0});
    EXPECT_EQ(t.ChangedCount(), 29);
    t.Paint(Uncover(20), {4, 4});
    EXPECT_EQ(t.ChangedCount(), 0);
    t.Paint(Blend(20), {4, 4});  // the sponge covers it all again
    EXPECT_EQ(t.ChangedCount(), 64);
    t.SetReference(nullptr);  // back to the cleared state
    EXPECT_EQ(t.ChangedCount(), 64);
}

TEST(PaintTexture, SoftStrokesEndExactlyOnTheTarget) {
    PaintTexture t(16, 16);
    auto picture = HalfRed(16, 16);
    t.SetBase(picture);
    t.SetReference(picture);
    t.Paint(Uncover(12, 0.2f), {8, 8});
    EXPECT_GT(t.ChangedCount(), 0);  // the soft rim is only partly there
    std::uint32_t rim = t.Pixel(0, 8);
    EXPECT_NE(rim, kRed);
    EXPECT_NE(rim, 0u);
    int dabs = 1;
    for (; dabs < 300 && t.ChangedCount() > 0; ++dabs) t.Paint(Uncover(12, 0.2f), {8, 8});
    EXPECT_LT(dabs, 300);
    EXPECT_EQ(t.ChangedCount(), 0);
    EXPECT_EQ(std::memcmp(t.GetImage().pixels.data(), picture->pixels.data(), picture->pixels.size()), 0);
}

TEST(PaintTexture, BlendLaysColourOverWhatIsThere) {
    PaintTexture t(4, 1);
    t.Paint(Blend(0.6f, Color(1, 0, 0, 0.5f)), {0.5f, 0.5f});
    // Over transparent the colour stays pure, only its coverage is partial.
    EXPECT_EQ(t.Pixel(0, 0), 0xFF000080u);
    t.Fill(Color::White());
    EXPECT_EQ(t.ChangedCount(), 0);  // a fill is the new start
    t.Paint(Blend(0.6f, Color(1, 0, 0, 0.5f)), {1.5f, 0.5f});
    EXPECT_EQ(t.Pixel(1, 0), 0xFF7F7FFFu);
    EXPECT_EQ(t.ChangedCount(), 1);
    t.Paint(Blend(0.6f, Color::White()), {1.5f, 0.5f});
    EXPECT_EQ(t.Pixel(1, 0), kWhite);
    EXPECT_EQ(t.ChangedCount(), 0);  // painted back to the start: no longer changed
}

// Against a full recount after every stroke of a long random session.
TEST(PaintTexture, CountMatchesAFullRecountThroughoutARandomSession) {
    PaintTexture t(37, 23);
    auto picture = HalfRed(19, 11);  // stretched over the texture
    t.SetBase(picture);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-5, 42), y(-5, 28), radius(0.3f, 9), unit(0, 1);
    auto recount = [&](bool againstPicture) {
        std::int64_t n = 0;
        for (int py = 0; py < t.Height(); ++py)
            for (int px = 0; px < t.Width(); ++px) {
                std::uint32_t ref = 0;
                if (againstPicture) {
                    const auto* p = picture->pixels.data() + ((py * 11 / 23) * 19 + px * 19 / 37) * 4;
                    ref = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
                }
                std::uint32_t v = t.Pixel(px, py);
                bool bothClear = (v & 0xFF) == 0 && (ref & 0xFF) == 0;
                n += (v != ref && !bothClear) ? 1 : 0;
            }
        return n;
    };
    for (int i = 0; i < 400; ++i) {
        if (i == 200) t.SetReference(picture);
        SphereBrush brush{unit(random) < 0.5f ? BrushMode::Uncover : BrushMode::Blend,
                          Color(unit(random), unit(random), unit(random), unit(random)), radius(random), unit(random)};
        t.Paint(brush, {x(random), y(random)});
        ASSERT_EQ(t.ChangedCount(), recount(i >= 200)) << "stroke " << i;
    }
}

TEST(PaintTexture, DirtyRectangleCoversWhatChangedSinceItWasTaken) {
    PaintTexture t(8, 8);
    EXPECT_EQ(t.TakeDirty(), (PixelRect{0, 0, 8, 8}));  // new: everything
    EXPECT_TRUE(t.Dirty().Empty());
    t.Paint(Blend(2), {0, 0});
    EXPECT_EQ(t.Dirty(), (PixelRect{0, 0, 2, 2}));
    t.Paint(Blend(1), {7.5f, 7.5f});
    EXPECT_EQ(t.TakeDirty(), (PixelRect{0, 0, 8, 8}));
    auto version = t.Version();
    t.Paint(Blend(2), {0, 0});  // changes nothing
    EXPECT_TRUE(t.Dirty().Empty());
    EXPECT_EQ(t.Version(), version);
    t.Clear();
    EXPECT_EQ(t.Dirty(), (PixelRect{0, 0, 8, 8}));
}

TEST(PaintTexture, TakesItsSizeFromTheBase) {
    PaintTexture t;
    EXPECT_FALSE(t.MatchBaseSize());
    t.SetBase(HalfRed(6, 3));
    EXPECT_TRUE(t.HasBase());
    EXPECT_TRUE(t.MatchBaseSize());
    EXPECT_EQ(t.Width(), 6);
    EXPECT_EQ(t.Height(), 3);
    EXPECT_EQ(t.ChangedCount(), 0);

    // A smaller base is stretched: every texture pixel takes its nearest picture pixel.
    PaintTexture big(12, 6);
    big.SetBase(HalfRed(6, 3));
    big.Paint(Uncover(30), {6, 3});
    EXPECT_EQ(big.Pixel(5, 5), kRed);
    EXPECT_EQ(big.Pixel(6, 0), 0u);
    EXPECT_EQ(big.ChangedCount(), 36);
}

TEST(HtmlColor, ReadsTheHexForms) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    };
    const Case cases[] = {
        {"#FFFFFF", Color(1, 1, 1, 1)},
        {"#ff000080", Color(1, 0, 0, 128 / 255.0f)},
        {"#0F0", Color(0, 1, 0, 1)},
        {"#0008", Color(0, 0, 0, 136 / 255.0f)},
        {"FFFFFF", std::nullopt},
        {"#FFFFF", std::nullopt},
        {"#GGGGGG", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseHtmlColor(c.text), c.color) << c.text;
}

}  // namespace
}  // namespace engine
