/*
 * Checks that the image derives its height from its width and the sprite's proportions, at the
 * first layout and again after a later change of width.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/ui/InlineImage.h"

using engine::Engine;

namespace {

TEST(InlineImageTest, KeepsTheSpritesProportionsAtTheWidthItIsGiven) {
    Engine::Reset();
    auto canvas = engine::Object::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto object = engine::Object::Create("Banner", canvas.transform());
    auto rect = object.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({300, 50});
    auto image = object.AddComponent<toolkit::InlineImage>();
    // The sprite is twice as wide as it is high, so a width of 300 gives a height of 150 in place
    // of the 50 set above, and 120 gives 60.
    image->SetSprite(engine::Sprite::CreateStandIn("banner", {200, 100}));
    Engine::Frame();
    EXPECT_FLOAT_EQ(rect->Width(), 300);
    EXPECT_FLOAT_EQ(rect->Height(), 150);

    rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, 120);
    Engine::Frame();
    EXPECT_FLOAT_EQ(rect->Height(), 60);
    // There is no fixture here, so the test cleans up the global engine state itself.
    Engine::Reset();
}

}  // namespace
