/*
 * Fills a colour table and a shape table by hand and looks skins up by type, checking which entry
 * answers and that an absent type gives an empty result.
 */
#include <gtest/gtest.h>

#include "engine/harness/Harness.h"
#include "world/ColorSkins.h"
#include "world/ShapeSkins.h"

using namespace world;

// The first entry of the asked value gives the picture; a value with no entry gives none.
TEST(SkinsTest, TheFirstMatchingEntryGivesThePictureAndNoEntryGivesNone) {
    engine::Harness harness;
    ColorSkins colors;
    // Red is listed twice, so the comparison with entry 0 below tells a first-match lookup from
    // one that lets a later duplicate win.
    colors._skins = {{TypeColor::Red, engine::AssetRef<engine::Sprite>("red first")},
                     {TypeColor::Red, engine::AssetRef<engine::Sprite>("red second")},
                     {TypeColor::Green, engine::AssetRef<engine::Sprite>("green")}};
    ASSERT_TRUE(colors.GetSkin(TypeColor::Red));
    EXPECT_EQ(colors.GetSkin(TypeColor::Red), colors._skins[0].Skin());
    EXPECT_NE(colors.GetSkin(TypeColor::Red), colors.GetSkin(TypeColor::Green));
    EXPECT_FALSE(colors.GetSkin(TypeColor::Blue));

    ShapeSkins shapes;
    ShapeSkin square;
    square._type = TypeShape::Square;
    square._skin = engine::AssetRef<engine::Sprite>("square");
    shapes._skins = {square};
    EXPECT_TRUE(shapes.GetSkin(TypeShape::Square));
    EXPECT_FALSE(shapes.GetSkin(TypeShape::Circle));
}
