#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Painter.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Sprites.h"
#include "engine/render/StandIn.h"
#include "engine/scene/SceneData.h"

namespace engine::test {
namespace {

using DrawTest = RenderTest;

TEST_F(DrawTest, OverlapsFollowLayerThenOrderThenCreation) {
    // Red spans x -1 to 0 and green -0.5 to 0.5, so both cover -0.25 and only green covers 0.25.
    // Blue and yellow lie exactly on each other, as do front and under.
    AddSprite("red", {1, 0, 0}, {-0.5f, 0, 0}, 10);
    AddSprite("green", {0, 1, 0}, {0, 0, 0}, 5);
    auto blue = AddSprite("blue", {0, 0, 1}, {1.5f, 1, 0}, 20);
    AddSprite("yellow", {1, 1, 0}, {1.5f, 1, 0}, 20);
    auto front = SortingLayers::Add("Front");
    ASSERT_TRUE(front);
    auto top = AddSprite("front", {1, 1, 1}, {-1.5f, -1, 0}, -100);
    AddSprite("under", {1, 0, 0}, {-1.5f, -1, 0}, 1000);
    ASSERT_TRUE(top->SetSortingLayerName("Front"));

    Image f = Frame();
    EXPECT_EQ(At(f, -0.25f, 0), kRed);  // higher order over lower
    EXPECT_EQ(At(f, 0.25f, 0), kGreen);
    EXPECT_EQ(At(f, 1.5f, 1), kYellow);                 // equal orders: the later renderer on top
    EXPECT_EQ(At(f, -1.5f, -1), Rgb({255, 255, 255}));  // a later layer beats any order
    EXPECT_EQ(At(f, 0.9f, -1.2f), kBlack);

    // One above yellow's 20 is enough to bring the earlier-made blue on top.
    blue->SetSortingOrder(21);
    EXPECT_EQ(At(Frame(), 1.5f, 1), kBlue);
    blue->SetEnabled(false);
    EXPECT_EQ(At(Frame(), 1.5f, 1), kYellow);
}

TEST_F(DrawTest, MasksHideOrKeepWhatTheyCover) {
    AddSprite("floor", {0, 1, 0}, {0, 0, 0}, 0, {400, 300});
    // Water spans x -1 to 1 and the window -0.25 to 0.75, so with the mask at 0 to 1 each has a
    // part inside and a part outside it.
    auto water = AddSprite("water", {0, 0, 1}, {0, 0, 0}, 5, {200, 100});
    water->SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    auto window = AddSprite("window", {1, 0, 0}, {0.25f, 0, 0}, 6);
    window->SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    auto maskObject = Object::Create("mask");
    maskObject.transform().SetPosition({0.5f, 0, 0});
    auto mask = maskObject.AddComponent<SpriteMask>();
    mask->SetSprite(Sprite::CreateStandIn("mask", {100, 100}));  // covers x 0..1, y -0.5..0.5

    Image f = Frame();
    EXPECT_EQ(At(f, -0.5f, 0), kBlue);  // water outside the mask
    EXPECT_EQ(At(f, 0.9f, 0), kGreen);  // water hidden under the mask, the floor shows
    EXPECT_EQ(At(f, 0.5f, 0), kRed);    // the window inside the mask
    EXPECT_EQ(At(f, -0.1f, 0), kBlue);  // the window cut off outside it
    EXPECT_EQ(At(f, 0.5f, 0.8f), kGreen);

    // A range that takes in order 5 but not 6: the water stays masked, the window loses its mask.
    mask->SetCustomRange(true);
    // The range 4 to 5 leaves out the window's order 6. A sprite that shows only inside a mask
    // then has none to show in and vanishes; the water is still hidden there, so the floor's green
    // comes through.
    mask->SetBackSortingOrder(4);
    mask->SetFrontSortingOrder(5);
    f = Frame();
    EXPECT_EQ(At(f, 0.9f, 0), kGreen);
    EXPECT_EQ(At(f, 0.5f, 0), kGreen);
}

TEST_F(DrawTest, FlipsRotationAndMirroringMapThePicture) {
    // Left half red, right half blue.
    auto texture = Texture::Create(100, 100);
    auto px = texture->Pixels();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Four bytes a pixel, red, green, blue and alpha, row after row. Green is not written,
            // so the exact match with kRed and kBlue relies on a new texture holding 0 there.
            auto* p = &px[(static_cast<size_t>(y) * 100 + x) * 4];
            p[0] = x < 50 ? 255 : 0;
            p[2] = x < 50 ? 0 : 255;
            p[3] = 255;
        }
    texture->MarkDirty();
    struct Case {
        const char* name;
        bool flipX, flipY;
        float angle;
        float scaleX;
        Vector2 probe;  // lies on the picture's red half when the case is right
    };
    // The red half's middle starts at (-0.25, 0). A quarter turn anticlockwise takes it to (0,
    // -0.25); flipped first, it sits at (0.25, 0) and turns to (0, 0.25), which shows that the
    // flip applies before the rotation.
    const Case cases[] = {
        {"plain", false, false, 0, 1, {-0.25f, 0}},
        {"flip x", true, false, 0, 1, {0.25f, 0}},
        {"flip y", false, true, 0, 1, {-0.25f, 0}},
        {"turned 90", false, false, 90, 1, {0, -0.25f}},
        {"turned 180", false, false, 180, 1, {0.25f, 0}},
        {"flip x turned 90", true, false, 90, 1, {0, 0.25f}},
        {"mirrored by scale", false, false, 0, -1, {0.25f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = Object::Create(c.name);
        o.transform().SetEulerAngles({0, 0, c.angle});
        o.transform().SetLocalScale({c.scaleX, 1, 1});
        auto r = o.AddComponent<SpriteRenderer>();
        r->SetSprite(Sprite::Create(texture));
        r->SetFlipX(c.flipX);
        r->SetFlipY(c.flipY);
        Image f = Frame();
        EXPECT_EQ(At(f, c.probe.x, c.probe.y), kRed);
        // The point opposite must be blue, so a picture that came out red all over would fail.
        EXPECT_EQ(At(f, -c.probe.x, -c.probe.y), kBlue);
        // Each case has to be drawn alone: a sprite left over would cover the same pixels in the
        // next picture.
        Object::Destroy(o);
        Engine::RunFrames(1);
    }
}

// Bounds are kept between frames until something they follow changes: each step changes one
// such thing, and both the next culling and a picture taken at once see it.
TEST_F(DrawTest, KeptBoundsFollowTheObjectItsAncestorsAndItsSprite) {
    Object shelf = Object::Create("shelf");
    auto cup = AddSprite("cup", {1, 0, 0}, {0, 0, 0}, 0);  // 1 x 1 around the shelf's origin
    // With false the cup keeps its local position, not its place in the world. That is why the
    // later change of parent carries it to the other shelf at y -1.
    cup->transform().SetParent(shelf.transform(), false);
    Object other = Object::Create("other shelf");
    other.transform().SetPosition({0, -1, 0});
    // 900 x 100 pixels make 9 x 1 units, wide enough to reach back into view from a shelf at x 5.
    auto wide = Sprite::Create(SolidTexture(900, 100, {1, 0, 0}));
    struct Step {
        const char* name;
        std::function<void()> change;
        bool visible;
        std::optional<Vector2> red;  // a world point the picture shows red
        Vector2 black;               // and one it shows black
    };
    // The steps build on each other, so their order matters. With the shelf at x 5 the cup spans
    // 4.5 to 5.5, beyond the view's edge at 2; stretched 12 times it spans -1 to 11, and the wider
    // sprite spans 0.5 to 9.5. The last step turns the 9 unit sprite upright around (0, 1),
    // leaving it 1 wide, so (1, 1) goes black.
    const Step steps[] = {
        {"in view", [] {}, true, Vector2{0, 0}, {0.7f, 0}},
        {"parent moved out", [&] { shelf.transform().SetPosition({5, 0, 0}); }, false, {}, {0, 0}},
        {"parent stretched back in", [&] { shelf.transform().SetLocalScale({12, 1, 1}); }, true, Vector2{-0.5f, 0},
         {0, 0.7f}},
        {"parent plain again", [&] { shelf.transform().SetLocalScale({1, 1, 1}); }, false, {}, {-0.5f, 0}},
        {"wider sprite", [&] { cup->SetSprite(wide); }, true, Vector2{1, 0}, {0.2f, 0}},
        {"another parent", [&] { cup->transform().SetParent(other.transform(), false); }, true, Vector2{1.5f, -1},
         {1, 0}},
        {"moved itself", [&] { cup->transform().SetLocalPosition({0, 2, 0}); }, true, Vector2{1, 1}, {1.5f, -1}},
        {"turned", [&] { cup->transform().SetLocalEulerAngles({0, 0, 90}); }, true, Vector2{0, 0.3f}, {1, 1}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The picture comes first so that it cannot lean on bounds refreshed by Engine::Frame().
        Image now = Frame();  // drawn before any frame ran
        if (step.red) EXPECT_EQ(At(now, step.red->x, step.red->y), kRed);
        EXPECT_EQ(At(now, step.black.x, step.black.y), kBlack);
        // IsVisible() is read only after a whole frame, which is what does the culling.
        Engine::Frame();
        EXPECT_EQ(cup->IsVisible(), step.visible);
    }
}

// A 4 x 4 picture of distinct texels stretched 25 times: every pixel shows the texel over it,
// flipped or tinted alike.
TEST_F(DrawTest, StretchedPicturesShowEachTexelWhole) {
    auto texture = Texture::Create(4, 4);
    auto px = texture->Pixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            auto* p = &px[(static_cast<size_t>(y) * 4 + x) * 4];
            // Columns give red 40, 100, 160 and 220, and rows give green the same, so no two
            // texels match. Neighbours differ by 60, or 30 in a halved green, far more than the
            // tolerance of 1 below.
            p[0] = static_cast<std::uint8_t>(40 + 60 * x);
            p[1] = static_cast<std::uint8_t>(40 + 60 * y);
            p[2] = 200;
            p[3] = 255;
        }
    texture->MarkDirty();
    struct Case {
        const char* name;
        bool flipX;
        Color tint;
    };
    for (const Case& c : {Case{"plain", false, Color::White()}, Case{"flipped", true, Color::White()},
                          Case{"tinted", false, Color{1, 0.5f, 1, 1}}}) {
        SCOPED_TRACE(c.name);
        auto o = Object::Create(c.name);
        o.transform().SetLocalScale({25, 25, 1});  // 100 x 100 pixels from (150, 100)
        auto r = o.AddComponent<SpriteRenderer>();
        r->SetSprite(Sprite::Create(texture));
        r->SetFlipX(c.flipX);
        r->SetColor(c.tint);
        Image f = Frame();
        int wrong = 0;
        for (int row = 100; row < 200; ++row)
            for (int x = 150; x < 250; ++x) {
                // Undoes the stretch: pixel column 175 is (175 - 150) / 25 = texel 1, or 3 - 1 = 2
                // when flipped. Row 100 is the top of the sprite and shows the texture's row 0.
                int tx = (x - 150) / 25, ty = (row - 100) / 25;
                if (c.flipX) tx = 3 - tx;
                const auto* t = &px[(static_cast<size_t>(ty) * 4 + tx) * 4];
                // The tint multiplies the channel and rounds: a green of 100 under 0.5 becomes 50.
                // Red and blue are tinted by 1 in all three cases, so they are taken as they are.
                Rgb want{t[0], static_cast<int>(std::lround(t[1] * c.tint.g)), t[2]};
                if (!Near(PixelAt(f, x, row), want, 1)) ++wrong;
            }
        // Wrong pixels are counted and checked once, so a failure gives one message and not
        // thousands.
        EXPECT_EQ(wrong, 0);
        // Columns 149 and 250 are the first ones outside the sprite's 150 to 249, so a stretch
        // that spills over by a pixel shows up here.
        EXPECT_EQ(PixelAt(f, 149, 150), kBlack);
        EXPECT_EQ(PixelAt(f, 250, 150), kBlack);
        Object::Destroy(o);
        Engine::RunFrames(1);
    }
}

TEST_F(DrawTest, TranslucencyBlendsAlikeOnEveryPath) {
    AddSprite("floor", {0, 0, 1}, {0, 0, 0}, 0, {400, 300});
    // The three sprites share order 1 but do not overlap, so each blends with the floor alone.
    AddSprite("glass", {1, 0, 0, 128 / 255.0f}, {-1, 0, 0}, 1);                       // straight copy
    AddSprite("faded", {1, 0, 0}, {0, 0.5f, 0}, 1, {3, 40})->SetAlpha(128 / 255.0f);  // tinted, narrow
    auto turned = AddSprite("turned", {1, 0, 0, 128 / 255.0f}, {1, 0, 0}, 1);
    turned->transform().SetEulerAngles({0, 0, 30});  // sampled
    Image f = Frame();
    // An alpha of 128 / 255 over blue keeps 128 of the red and lets 255 - 128 = 127 of the blue
    // through. The match is exact, so all three ways of drawing must round alike.
    const Rgb half{128, 0, 127};
    EXPECT_EQ(At(f, -1, 0), half);
    EXPECT_EQ(At(f, 0, 0.5f), half);
    EXPECT_EQ(At(f, 1, 0), half);
    EXPECT_EQ(At(f, 0, -1), kBlue);
}

TEST_F(DrawTest, GreyscaleAndTextureSwapChangeOnlyTheirRenderer) {
    auto a = AddSprite("a", {1, 0, 0}, {-1, 0, 0}, 0);
    auto b = AddSprite("b", {1, 0, 0}, {1, 0, 0}, 0);
    a->SetGreyscale(true);
    Image f = Frame();
    // Grey takes about 0.3 of a pure red: 0.299 * 255 is 76.
    EXPECT_TRUE(Near(At(f, -1, 0), {76, 76, 76}));
    EXPECT_EQ(At(f, 1, 0), kRed);

    a->SetGreyscale(false);
    // GetMaterial() must give a material of this renderer's own: b stays red and the default
    // material still has no texture after the change.
    a->GetMaterial()->SetTexture(Material::kMainTexture, SolidTexture(10, 10, {0, 0, 1}));
    f = Frame();
    EXPECT_EQ(At(f, -1, 0), kBlue);
    EXPECT_EQ(At(f, 1, 0), kRed);
    EXPECT_EQ(Material::Default()->MainTexture(), nullptr);

    // Here the ready-made greyscale material is assigned, and it must look the same as
    // SetGreyscale() did on a.
    b->SetSharedMaterial(Material::Greyscale());
    EXPECT_TRUE(Near(At(Frame(), 1, 0), {76, 76, 76}));
}

TEST_F(DrawTest, SlicedSpriteKeepsItsEdgesAtAnySize) {
    // A 30 px picture: a 10 px red frame round a blue middle.
    auto texture = SolidTexture(30, 30, {1, 0, 0});
    auto px = texture->Pixels();
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) {
            // Turns the middle from red to blue by clearing the first byte and filling the third;
            // alpha stays as the solid texture had it.
            px[(y * 30 + x) * 4] = 0;
            px[(y * 30 + x) * 4 + 2] = 255;
        }
    texture->MarkDirty();
    auto sprite = Sprite::Create(texture);
    // 10 pixels on each side match the red frame, so only the blue middle is there to stretch.
    sprite->SetBorder({10, 10, 10, 10});
    auto r = Object::Create("rope").AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetDrawMode(SpriteDrawMode::Sliced);
    r->SetSize({3, 1});

    Image f = Frame();
    EXPECT_EQ(At(f, -1.45f, 0), kRed);  // the 0.1-unit frame keeps its width
    // Stretched whole to 3 units, the frame would be a third of the width, 1 unit, and red as far
    // as x -0.5.
    EXPECT_EQ(At(f, -1.3f, 0), kBlue);  // a stretched picture would still be red here
    EXPECT_EQ(At(f, 0, 0), kBlue);
    EXPECT_EQ(At(f, 0, 0.45f), kRed);
    EXPECT_EQ(At(f, 1.6f, 0), kBlack);
    EXPECT_NEAR(r->WorldBounds().extents.x, 1.5f, 1e-4f);

    // A smaller size must replace the layout of the first: x 0.6 was inside the 3 unit sprite and
    // now lies past its edge at 0.5.
    r->SetSize({1, 0.5f});
    f = Frame();
    EXPECT_EQ(At(f, 0.6f, 0), kBlack);
    EXPECT_EQ(At(f, 0, 0), kBlue);
}

TEST_F(DrawTest, PaintedTextureShowsWhatWasMarkedChanged) {
    auto r = AddSprite("canvas", {1, 0, 0}, {0, 0, 0}, 0);
    auto texture = r->GetSprite()->GetTexture();
    EXPECT_EQ(At(Frame(), 0, 0), kRed);

    std::vector<std::uint8_t> green(20 * 20 * 4, 0);
    // Sets green and alpha in each group of four bytes; red and blue stay 0.
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    texture->SetPixels(10, 10, 20, 20, green);  // rows from the top: world x -0.4..-0.2, y 0.2..0.4
    Image f = Frame();
    EXPECT_EQ(At(f, -0.3f, 0.3f), kGreen);
    EXPECT_EQ(At(f, -0.1f, 0.3f), kRed);
    EXPECT_EQ(At(f, 0, 0), kRed);

    // Painting straight into the pixels, then marking what changed.
    auto raw = texture->Pixels();
    // Columns and rows 60 to 79 are world x 0.1 to 0.3 and y -0.1 to -0.3. Only blue is raised, so
    // the red there becomes magenta.
    for (int y = 60; y < 80; ++y)
        for (int x = 60; x < 80; ++x) raw[(y * 100 + x) * 4 + 2] = 255;
    // Writing through Pixels() does not itself announce a change, so the rectangle marked has to
    // cover all that was written, and the marking comes after the writing.
    texture->MarkDirty(60, 60, 20, 20);
    f = Frame();
    EXPECT_EQ(At(f, 0.2f, -0.2f), Rgb({255, 0, 255}));
    EXPECT_EQ(At(f, -0.3f, 0.3f), kGreen);

    // A painted picture kept elsewhere: only its changed rectangle is taken.
    Image painted{100, 100, std::vector<std::uint8_t>(100 * 100 * 4, 255)};
    // The source is white all over, so the magenta square staying magenta proves that nothing
    // outside rows 90 to 99 was copied. Those rows lie at world y -0.4 to -0.5.
    texture->CopyFrom(painted, 0, 90, 100, 10);  // the bottom rows turn white
    f = Frame();
    EXPECT_EQ(At(f, 0, -0.45f), Rgb({255, 255, 255}));
    EXPECT_EQ(At(f, 0.2f, -0.2f), Rgb({255, 0, 255}));
}

TEST_F(DrawTest, MissingPictureDrawsALabelledStandIn) {
    LogCapture log;
    // The part after # is the size in pixels: 150 x 100 makes 1.5 x 1 units, hence the half width
    // of 0.75 checked below. The name is the last part of the path without that size.
    auto sprite = Sprites::Load("rooms/nowhere/absent_table#150x100");
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->HasPicture());
    EXPECT_EQ(sprite->Name(), "absent_table");
    auto r = Object::Create("table").AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    EXPECT_NEAR(r->WorldBounds().extents.x, 0.75f, 1e-4f);

    Image f = Frame();
    Rgb fill = ToRgb(StandIn::ColorOf("absent_table"));
    // Probed near a corner, away from the label in the middle, so that only the fill is read.
    EXPECT_TRUE(Near(At(f, -0.65f, -0.35f), fill)) << At(f, -0.65f, -0.35f);
    EXPECT_EQ(At(f, -0.8f, 0), kBlack);
    // The label: some pixels across the middle are far from the fill.
    int label = 0;
    // About 120 samples, a pixel apart, along the label's height. Needing only a few to differ
    // keeps the test free of the exact shape of the letters.
    for (float x = -0.6f; x < 0.6f; x += 0.01f)
        if (!Near(At(f, x, 0.02f), fill, 40)) ++label;
    EXPECT_GT(label, 5);
    // A missing picture is an ordinary case, so it must not log a warning or worse.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);

    r->SetStandInColor(Color{1, 0, 0});
    EXPECT_TRUE(Near(At(Frame(), -0.65f, -0.35f), kRed));
    // While the first sprite is still held, loading the same path gives the same object, not an
    // equal one.
    EXPECT_EQ(Sprites::Load("rooms/nowhere/absent_table#150x100"), sprite);
}

TEST_F(DrawTest, ScreenshotIsAPngOfTheScreenEvenWithoutADevice) {
    AddSprite("red", {1, 0, 0}, {0, 0, 0}, 0);
    auto path = std::filesystem::path(testing::TempDir()) / "render-shot" / "frame.png";
    // Nothing here creates the render-shot folder, so the first save has to manage without it.
    ASSERT_TRUE(Renderer::SaveScreenshot(path));
    auto bytes = Files::ReadBytes(path);
    ASSERT_TRUE(bytes);
    auto decoded = Image::Decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.image->width, kWidth);
    EXPECT_EQ(decoded.image->height, kHeight);
    // Decoding the saved bytes and probing them like any other frame checks the whole way from
    // drawing through encoding to the file.
    EXPECT_EQ(At(*decoded.image, 0, 0), kRed);

    // With the device closed, Frame() must still give a picture of the same size and content.
    Graphics::Close();
    EXPECT_FALSE(Graphics::IsOpen());
    Image f = Frame();
    EXPECT_EQ(f.width, kWidth);
    EXPECT_EQ(At(f, 0, 0), kRed);
    EXPECT_EQ(At(f, 1.5f, 0), kBlack);
}

TEST_F(DrawTest, AuthoredSceneIsReadableWithStandInsAlone) {
    SceneData::Install();
    // An orthographicSize of 1.5 is half the view's height, so 3 units fill it. The lamp spans x
    // -1.5 to -0.5 and the rug -1 to 0: they overlap at -0.65, and at -0.15 there is only the rug.
    // The camera is found by its tag.
    SceneData::AddScene("Room", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Engine.Camera", "fields": {"orthographicSize": 1.5, "backgroundColor": [0, 0, 0]}}]},
        {"name": "Lamp", "position": [-1, 0],
         "components": [{"type": "Engine.SpriteRenderer", "fields": {"sprite": "props/lamp#100x100", "sortingOrder": 20}}]},
        {"name": "Rug", "position": [-0.5, 0],
         "components": [{"type": "Engine.SpriteRenderer",
                         "fields": {"sprite": "props/rug#100x100", "sortingOrder": 10, "color": [1, 1, 1, 1]}}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Room"));
    Image f = Frame();
    Rgb lamp = ToRgb(StandIn::ColorOf("lamp")), rug = ToRgb(StandIn::ColorOf("rug"));
    EXPECT_TRUE(Near(At(f, -0.65f, -0.35f), lamp)) << At(f, -0.65f, -0.35f);  // the lamp sorts over the rug
    EXPECT_TRUE(Near(At(f, -0.15f, -0.35f), rug)) << At(f, -0.15f, -0.35f);
}

TEST_F(DrawTest, TrianglesTakeVertexColoursAndTexture) {
    class Mesh : public Renderer {
    public:
        // Owned by the renderer, since Draw() hands out only a raw pointer to it. It is white, so
        // the vertex colours come through unchanged.
        std::shared_ptr<Texture> texture = SolidTexture(4, 4, {1, 1, 1});
        Bounds WorldBounds() const override { return {{0, 0, 0}, {1, 1, 0}}; }
        void Draw(Painter& p) override {
            // A unit square of two triangles left of the origin in red, a textured one right of it.
            const Vertex flat[4] = {{{-1, -0.5f}, {0, 0}, {1, 0, 0, 1}},
                                    {{0, -0.5f}, {1, 0}, {1, 0, 0, 1}},
                                    {{0, 0.5f}, {1, 1}, {1, 0, 0, 1}},
                                    {{-1, 0.5f}, {0, 1}, {1, 0, 0, 1}}};
            // Two triangles that share the diagonal from corner 0 to corner 2.
            const int quad[6] = {0, 1, 2, 0, 2, 3};
            p.DrawTriangles(nullptr, flat, quad);
            const Vertex tinted[3] = {{{0.2f, -0.5f}, {0, 0}, {0, 0, 1, 1}},
                                      {{1, -0.5f}, {1, 0}, {0, 0, 1, 1}},
                                      {{0.2f, 0.5f}, {0, 1}, {0, 0, 1, 1}}};
            // With an empty index list the vertices are used in the order given, here as one
            // triangle.
            p.DrawTriangles(texture.get(), tinted, {});
        }
    };
    Object::Create("mesh").AddComponent<Mesh>();
    Image f = Frame();
    EXPECT_EQ(At(f, -0.5f, 0), kRed);
    EXPECT_EQ(At(f, 0.3f, -0.3f), kBlue);
    // The slanted side runs from (1, -0.5) to (0.2, 0.5), so at y 0.4 the triangle ends at x 0.28.
    // The last probe, at x 0.1, falls in the gap between the two shapes.
    EXPECT_EQ(At(f, 0.9f, 0.4f), kBlack);  // outside the triangle's slope
    EXPECT_EQ(At(f, 0.1f, 0), kBlack);
}

// Its bounds lie in the middle of the view, so it is not culled and its Draw() is reached and
// throws.
class Broken : public Renderer {
public:
    Bounds WorldBounds() const override { return {{0, 0, 0}, {1, 1, 0}}; }
    void Draw(Painter&) override { throw std::runtime_error("no paint"); }
};

class Square : public Renderer {
public:
    Bounds WorldBounds() const override { return {{0, 0, 0}, {0.5f, 0.5f, 0}}; }
    void Draw(Painter& p) override { StandIn::DrawSquare(p, {0, 0}, 1, {0, 1, 0}); }
};

TEST_F(DrawTest, ARendererThatFailsIsLoggedOnceAndTheOthersStillDraw) {
    LogCapture log;
    // Both cover the origin. The throw must neither end the frame nor spoil what the square
    // painted there.
    Object::Create("broken").AddComponent<Broken>()->SetSortingOrder(1);
    Object::Create("square").AddComponent<Square>()->SetSortingOrder(0);
    EXPECT_EQ(At(Frame(), 0, 0), kGreen);
    EXPECT_EQ(At(Frame(), 0, 0), kGreen);
    // Two frames were drawn and Draw() fails in the same way each time, yet one line is logged.
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
    EXPECT_TRUE(log.ContainsPart("no paint"));
}

}  // namespace
}  // namespace engine::test
