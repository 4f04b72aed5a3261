/*
 * Renders small scenes off screen and reads single pixels back to check draw order, fills,
 * slicing, masks and text. The fixture opens the graphics, a camera with a black background and
 * one overlay canvas; a test adds elements, calls Capture to run a frame and keep its image, then
 * samples it with At. Captures can be repeated within a test after changing the scene, and At
 * reads the latest one. Black in an expectation means that nothing was drawn there.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"

namespace engine::uitest {
namespace {

// A pixel without its alpha, so comparisons look at colour alone. The stream operator lets a
// failed EXPECT_EQ print the channels.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};
const Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255}, kYellow{255, 255, 0};

std::shared_ptr<Texture> Solid(int w, int h, Rgb c) {
    auto t = Texture::Create(w, h, "solid");
    auto px = t->Pixels();
    // Four bytes make a pixel, and alpha is full so that nothing beneath shows through. The
    // texture is marked dirty only after the last write.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<std::uint8_t>(c.r);
        px[i + 1] = static_cast<std::uint8_t>(c.g);
        px[i + 2] = static_cast<std::uint8_t>(c.b);
        px[i + 3] = 255;
    }
    t->MarkDirty();
    return t;
}

// A 400 x 300 off-screen frame; the overlay canvas's (0, 0) is pixel (200, 150) from the bottom left.
class UiDrawTest : public ::testing::Test {
protected:
    static constexpr int kW = 400, kH = 300;
    void SetUp() override {
        Engine::Reset();
        // A fatal failure here ends SetUp and keeps the test body from running without a graphics
        // target.
        ASSERT_TRUE(Graphics::OpenOffscreen(kW, kH));
        Object cam = Object::Create("Main Camera");
        cam.SetTag(Camera::kMainTag);
        cam.transform().SetPosition({0, 0, -10});
        auto camera = cam.AddComponent<Camera>();
        camera->SetOrthographicSize(1.5f);
        camera->SetBackgroundColor(Color::Black());
        canvas = Object::Create("Canvas").AddComponent<Canvas>();
    }
    void TearDown() override {
        Graphics::Close();
        Engine::Reset();
    }
    Ref<UiImage> Add(const char* name, Transform parent, Vector2 pos, Vector2 size, Color c) {
        return UiTest::MakeImage(name, parent, pos, size, c);
    }
    // Runs an engine frame first, so that whatever was added or changed since the last capture is
    // laid out before the picture is taken.
    void Capture() {
        Engine::Frame();
        auto image = Graphics::Capture();
        ASSERT_TRUE(image.has_value());
        frame = *image;
    }
    // x right and y up from the bottom left.
    Rgb At(int x, int y) const {
        // Rows are stored from the top, so y is flipped: y = 290 reads row 300 - 1 - 290 = 9.
        const auto* p = &frame.pixels[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }

    Ref<Canvas> canvas;
    engine::Image frame;
};

TEST_F(UiDrawTest, ElementsDrawInTreeOrderOverTheWorld) {
    // A world sprite of a huge order still lies under the overlay canvas.
    Object world = Object::Create("World");
    auto sprite = world.AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create(Solid(400, 300, kYellow)));
    sprite->SetSortingOrder(20000);
    auto back = Add("Back", canvas->transform(), {}, {0, 0}, {0, 0, 1, 1});
    back->GetRectTransform()->SetAnchors({0, 0.5f}, {1, 1});  // top half of the screen
    Add("Red", canvas->transform(), {-100, 0}, {100, 100}, {1, 0, 0, 1});       // x 50..150
    Add("Green", canvas->transform(), {-60, 0}, {100, 100}, {0, 1, 0, 1});     // x 90..190, on top
    auto round = Add("Round", canvas->transform(), {100, 0}, {100, 100}, Color::White());
    round->SetCornerRadii({40, 40, 40, 40});
    auto bar = Add("Bar", canvas->transform(), {0, -100}, {200, 40}, Color::White());
    bar->SetSprite(Sprite::Create(Solid(8, 8, kRed)));
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    // The bar covers x 100..300, so half of it ends at x = 200: the sample at 120 is filled and
    // the one at 250 is not.
    bar->SetFillAmount(0.5f);
    auto hidden = Add("Hidden", canvas->transform(), {100, -100}, {60, 40}, Color::White());
    hidden->object().AddComponent<CanvasGroup>()->SetAlpha(0);
    Capture();

    EXPECT_EQ(At(70, 150), kRed);
    EXPECT_EQ(At(120, 150), kGreen);
    EXPECT_EQ(At(170, 150), kGreen);
    EXPECT_EQ(At(300, 150), kWhite);
    // The square starts at (250, 100) and its corner arc is centred at (290, 140). This pixel is
    // 38 away on both axes, about 54 in all and beyond the radius of 40. It is also below the blue
    // half, so the yellow world shows.
    EXPECT_EQ(At(252, 102), kYellow);  // cut off by the rounded corner: the world shows
    EXPECT_EQ(At(120, 50), kRed);      // the filled half of the bar...
    EXPECT_EQ(At(250, 50), kYellow);   // ...and past it
    EXPECT_EQ(At(300, 50), kYellow);   // a transparent group draws nothing
    EXPECT_EQ(At(10, 290), kBlue);
    EXPECT_EQ(At(10, 10), kYellow);

    // A canvas of a higher order draws over this one.
    auto top = Object::Create("Top").AddComponent<Canvas>();
    top->SetSortingOrder(5);
    // Covers x 80..120 around a pixel where red and green overlap, so white there means the second
    // canvas drew over both.
    Add("Cover", top->transform(), {-100, 0}, {40, 40}, Color::White());
    Capture();
    EXPECT_EQ(At(100, 150), kWhite);
}

// Both faces fill the same square, so the centre pixel shows which came last. The nested canvas
// first keeps its place in the tree, before the later sibling, and is covered; with its own order
// of 1 it rises above the parent canvas. Nothing else changes between the captures.
TEST_F(UiDrawTest, NestedCanvasesDrawInTreeOrderUnlessTheyOverride) {
    auto popup = UiTest::MakeRect("Popup", canvas->transform(), {}, {100, 100});
    auto nested = popup->object().AddComponent<Canvas>();
    Add("PopupFace", popup->transform(), {}, {100, 100}, {1, 0, 0, 1});
    Add("Later", canvas->transform(), {}, {100, 100}, {0, 1, 0, 1});
    Capture();
    EXPECT_EQ(At(200, 150), kGreen);
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(1);
    Capture();
    EXPECT_EQ(At(200, 150), kRed);
}

TEST_F(UiDrawTest, RadialFillsAndSlicedSprites) {
    // Half a turn clockwise from the top: the right half of the square.
    auto dial = Add("Dial", canvas->transform(), {-100, 0}, {100, 100}, {1, 0, 0, 1});  // x 50..150
    dial->SetType(ImageType::Filled);
    dial->SetFillMethod(FillMethod::Radial360);
    dial->SetFillOrigin(2);
    dial->SetFillAmount(0.5f);
    // A 30 x 30 picture with a 10 pixel white frame around a red middle, sliced to 100 x 60.
    auto picture = Texture::Create(30, 30, "frame");
    auto px = picture->Pixels();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            bool middle = x >= 10 && x < 20 && y >= 10 && y < 20;
            auto* p = &px[(static_cast<size_t>(y) * 30 + x) * 4];
            p[0] = 255;
            // Red stays at 255 throughout, so dropping green and blue turns white into red.
            p[1] = p[2] = middle ? 0 : 255;
            p[3] = 255;
        }
    picture->MarkDirty();
    auto sprite = Sprite::Create(picture);
    sprite->SetBorder({10, 10, 10, 10});
    auto panel = Add("Panel", canvas->transform(), {100, 0}, {100, 60}, Color::White());  // x 250..350, y 120..180
    panel->SetSprite(sprite);
    panel->SetType(ImageType::Sliced);
    Capture();
    EXPECT_EQ(At(120, 170), kRed);
    EXPECT_EQ(At(120, 130), kRed);
    // The dial's left half, x 50..100, is unfilled and leaves the black background, both above and
    // below the centre.
    EXPECT_EQ(At(80, 170), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(80, 130), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(255, 150), kWhite);  // the frame keeps its 10 pixels
    // This is 12 pixels inside the left edge. Plain stretching from 30 to 100 would widen the
    // frame to about 33 pixels and leave white here; slicing holds it at 10.
    EXPECT_EQ(At(262, 150), kRed);    // the middle stretches
    EXPECT_EQ(At(338, 150), kRed);
    // Five pixels below the top edge at y = 180, so still within the upper strip of the frame,
    // which stretches only sideways.
    EXPECT_EQ(At(300, 175), kWhite);
}

// The strip spans x 50..350 and the rounded box x 220..280, both past the viewport's 150..250.
// Samples on either side of the viewport's edges show that the mask cuts square and rounded
// children alike, while the parts inside still draw.
TEST_F(UiDrawTest, MasksClipWhatLiesOutside) {
    auto viewport = Add("Viewport", canvas->transform(), {}, {100, 60}, {0, 0, 1, 1});  // x 150..250
    viewport->object().AddComponent<RectMask>();
    Add("Wide", viewport->transform(), {}, {300, 20}, {1, 0, 0, 1});
    auto round = Add("Round", viewport->transform(), {50, 20}, {60, 40}, Color::White());  // x 220..280
    round->SetCornerRadii({10, 10, 10, 10});
    Capture();
    EXPECT_EQ(At(160, 150), kRed);
    EXPECT_EQ(At(140, 150), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(260, 150), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(240, 170), kWhite);
    EXPECT_EQ(At(255, 170), (Rgb{0, 0, 0}));
}

TEST_F(UiDrawTest, LabelsDrawTheirText) {
    Add("Paper", canvas->transform(), {}, {300, 100}, Color::White());
    auto rect = UiTest::MakeRect("Text", canvas->transform(), {}, {300, 100});
    auto label = rect->object().AddComponent<Label>();
    label->SetText("HHHH");
    label->SetFontSize(60);
    label->SetAnchor(TextAnchor::MiddleCenter);
    Capture();
    // Dark pixels are counted over the whole paper, x 50..350 and y 100..200, so the check doesn't
    // depend on exact glyph shapes. The row at y = 20 lies below the paper, where any red at all
    // would be stray drawing.
    int dark = 0, outside = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 50; x < 350; ++x)
            if (At(x, y).r < 100) ++dark;
    for (int x = 0; x < 400; ++x)
        if (At(x, 20).r > 0) ++outside;
    EXPECT_GT(dark, 300);
    EXPECT_EQ(outside, 0);
    // Fading the label changes no layout and keeps drawing until it is gone.
    label->SetAlpha(0);
    Capture();
    dark = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 50; x < 350; ++x)
            if (At(x, y).r < 100) ++dark;
    // Zero also proves that the white paper fills the counted area, so the dark pixels of the
    // first capture came from the text.
    EXPECT_EQ(dark, 0);
}

}  // namespace
}  // namespace engine::uitest
