#include <gtest/gtest.h>

#include <memory>

#include "engine/paint/PaintRenderer.h"
#include "engine/paint/PaintTexture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

using PaintRendererTest = RenderTest;

// The world point at the centre of pixel (x, y) of a 64 x 64 picture centred on the origin.
Vector2 Texel(int x, int y) { return {(x + 0.5f - 32) / 100, (32 - (y + 0.5f)) / 100}; }

TEST_F(PaintRendererTest, StrokesShowAtThePaintedPixels) {
    AddSprite("under", {0, 0, 1}, {0, 0, 0}, 0);
    auto paint = std::make_shared<PaintTexture>(64, 64);
    auto easel = Object::Create("easel").AddComponent<PaintRenderer>();
    easel->SetPaintTexture(paint);
    easel->SetSortingOrder(1);
    auto at = [&](const Image& f, int x, int y) { return At(f, Texel(x, y).x, Texel(x, y).y); };

    Image f = Frame();
    EXPECT_EQ(at(f, 48, 16), kBlue);  // clear paint shows what is under it

    paint->Paint({BrushMode::Blend, {1, 0, 0, 1}, 3, 1}, {48.5f, 16.5f});
    f = Frame();
    EXPECT_EQ(at(f, 48, 16), kRed);
    EXPECT_EQ(at(f, 16, 48), kBlue);  // rows run from the top, as painted
    EXPECT_EQ(at(f, 52, 16), kBlue);

    // A second stroke arrives as its own rectangle; the first stays.
    paint->Paint({BrushMode::Blend, {0, 1, 0, 1}, 3, 1}, {16.5f, 16.5f});
    f = Frame();
    EXPECT_EQ(at(f, 16, 16), kGreen);
    EXPECT_EQ(at(f, 48, 16), kRed);

    easel->SetSortingOrder(-1);
    f = Frame();
    EXPECT_EQ(at(f, 48, 16), kBlue);
}

}  // namespace
}  // namespace engine::test
