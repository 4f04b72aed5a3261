/*
 * Checks that Decolorer swaps the materials of an image and a sprite renderer on the same object
 * and later restores them. Decolor() picks _decolorMaterial, Decolor(true) picks
 * _decolorWithDurationMaterial, and Color() applies the default material.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/ui/UiImage.h"
#include "toolkit/animated/Decolorer.h"

using engine::Engine;
using engine::Material;

namespace {

TEST(DecolorerTest, DecoloursImageAndSpriteAndGivesTheRenderersLookBack) {
    Engine::Reset();
    auto grey = Material::Create("Grey", engine::Shader::Greyscale);
    auto fading = Material::Create("GreyFading", engine::Shader::Greyscale);
    // The AssetRefs set below find these materials by the same keys, so they are registered first.
    engine::Assets::Add<Material>("materials/grey", grey);
    engine::Assets::Add<Material>("materials/grey-fading", fading);
    auto own = Material::Create("Own");

    auto object = engine::Object::Create("Toy");
    auto image = object.AddComponent<engine::UiImage>();
    auto sprite = object.AddComponent<engine::SpriteRenderer>();
    // Assigned before Decolorer is added, so it is already there for the component to take as its
    // default.
    sprite->SetSharedMaterial(own);
    auto decolorer = object.AddComponent<toolkit::Decolorer>();
    decolorer->_decolorMaterial = engine::AssetRef<Material>("materials/grey");
    decolorer->_decolorWithDurationMaterial = engine::AssetRef<Material>("materials/grey-fading");
    EXPECT_EQ(decolorer->DefaultMaterial(), own) << "the sprite renderer's look wins over the image's";

    decolorer->Decolor();
    EXPECT_EQ(image->GetMaterial(), grey);
    EXPECT_EQ(sprite->SharedMaterial(), grey);
    decolorer->Decolor(true);
    EXPECT_EQ(sprite->SharedMaterial(), fading);
    decolorer->Color();
    // The image was never given this material itself: one default serves both renderers.
    EXPECT_EQ(image->GetMaterial(), own);
    EXPECT_EQ(sprite->SharedMaterial(), own);
    Engine::Reset();
}

}  // namespace
