/*
 * Gives render tests an off-screen frame to draw into and helpers that read it back as 8-bit
 * colours. SetUp resets the engine before it opens the graphics and adds the main camera; a test
 * then places sprites with AddSprite, takes a picture with Frame and compares At or PixelAt with
 * the named colours. TearDown closes the graphics before the last reset. World y points up while
 * image rows count down from the top, and At converts between the two.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// Rounds instead of truncating, so 0.5 becomes lround(127.5) = 128. Channels outside 0..1 are not
// clamped.
inline Rgb ToRgb(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::shared_ptr<Texture> SolidTexture(int w, int h, Color c) {
    auto t = Texture::Create(w, h, "solid");
    auto px = t->Pixels();
    Rgb v = ToRgb(c);
    // Four bytes a pixel, in the order red, green, blue, alpha.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<std::uint8_t>(v.r);
        px[i + 1] = static_cast<std::uint8_t>(v.g);
        px[i + 2] = static_cast<std::uint8_t>(v.b);
        px[i + 3] = static_cast<std::uint8_t>(std::lround(c.a * 255));
    }
    t->MarkDirty();
    return t;
}

// A 400 x 300 off-screen frame seen by a main camera at 100 pixels a world unit, centred on the
// origin over a black background: world (x, y) is screen pixel (200 + 100 x, 150 + 100 y).
class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400, kHeight = 300;

    void SetUp() override {
        Engine::Reset();
        ASSERT_TRUE(Graphics::OpenOffscreen(kWidth, kHeight));
        auto o = Object::Create("Main Camera");
        o.SetTag(Camera::kMainTag);
        o.transform().SetPosition({0, 0, -10});
        camera = o.AddComponent<Camera>();
        // Half the view's height in world units: 300 / (2 * 1.5) = 100 pixels a unit, the scale At
        // relies on.
        camera->SetOrthographicSize(1.5f);
        camera->SetBackgroundColor(Color::Black());
    }
    void TearDown() override {
        Graphics::Close();
        Engine::Reset();
    }

    Ref<SpriteRenderer> AddSprite(const char* name, Color color, Vector3 position, int order,
                                  Vector2 sizePx = {100, 100}) {
        auto o = Object::Create(name);
        o.transform().SetPosition(position);
        auto r = o.AddComponent<SpriteRenderer>();
        r->SetSprite(Sprite::Create(SolidTexture(static_cast<int>(sizePx.x), static_cast<int>(sizePx.y), color)));
        r->SetSortingOrder(order);
        return r;
    }

    Image Frame() {
        auto image = Graphics::Capture();
        // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image{};
    }

    static Rgb PixelAt(const Image& image, int x, int row) {
        // No byte reads as -1, so an exact comparison with a real colour fails outside the image.
        if (x < 0 || row < 0 || x >= image.width || row >= image.height) return {-1, -1, -1};
        const auto* p = &image.pixels[(static_cast<size_t>(row) * image.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The pixel under a world point.
    static Rgb At(const Image& image, float wx, float wy) {
        int x = static_cast<int>(std::floor(kWidth / 2.0f + 100 * wx));
        // Flips y: world (0.5, 0.5) is column 250 and row 300 - (150 + 50) = 100.
        int row = static_cast<int>(std::floor(kHeight - (kHeight / 2.0f + 100 * wy)));
        return PixelAt(image, x, row);
    }

    Ref<Camera> camera;
};

inline const Rgb kBlack{0, 0, 0};
inline const Rgb kRed{255, 0, 0};
inline const Rgb kGreen{0, 255, 0};
inline const Rgb kBlue{0, 0, 255};
inline const Rgb kYellow{255, 255, 0};

}  // namespace engine::test
