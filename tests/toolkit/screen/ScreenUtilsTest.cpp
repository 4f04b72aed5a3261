/*
 * Compares two sets of screen helpers, ToolkitScreen and EngineScreen, with values worked out by
 * hand for chosen screen sizes, densities and camera views. The first tests cover the classes: one
 * by aspect alone, one by aspect and physical diagonal. The others cover lengths in interface
 * units, which need only the screen size and a canvas height, and in world units, which need a
 * tagged main camera. The screen is global, so each test sets its size before it asks, and the
 * fixture resets the engine around it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "toolkit/screen/EngineScreenUtils.h"
#include "toolkit/screen/ScreenUtils.h"

using engine::Screen;
using ToolkitScreen = toolkit::ScreenUtils::ScreenUtils;
using ToolkitType = toolkit::ScreenUtils::ScreenType;
using EngineScreen = toolkit::EngineUtils::ScreenUtils;
using EngineType = toolkit::EngineUtils::ScreenType;

namespace {

class ScreenUtilsTest : public ::testing::Test {
protected:
    ScreenUtilsTest() { engine::Engine::Reset(); }
    ~ScreenUtilsTest() override { engine::Engine::Reset(); }

    // A main camera on the world origin whose view is 10.8 world units high.
    static void AddMainCamera() {
        auto object = engine::Object::Create("Main Camera");
        // The helpers find their camera by this tag; without it the world sizes are zero, as the
        // last test shows.
        object.SetTag(engine::Camera::kMainTag);
        object.transform().SetPosition({0, 0, -10});
        // The orthographic size is half the view's height, so 5.4 gives the 10.8 units.
        object.AddComponent<engine::Camera>()->SetOrthographicSize(5.4f);
    }
};

// Single-precision aspects widened to double: 1.55f and 1.9f lie just below their doubles.
TEST_F(ScreenUtilsTest, ScreenClassByAspectInBothCopiesAndBothOrientations) {
    struct Case { int width, height; ToolkitType type; };
    // The aspect is the long side over the short one, so 1080x2340 counts as 2.167 just like
    // 2340x1080. Each limit belongs to the class below it: 1.55 is still a tablet and 1.551 a
    // phone, 1.9 is still a phone and 1.901 a long phone.
    const Case cases[] = {
        {2048, 1536, ToolkitType::Tablet},     // 1.333
        {2560, 1600, ToolkitType::Phone},      // 1.6
        {1920, 1080, ToolkitType::Phone},      // 1.778
        {2340, 1080, ToolkitType::LongPhone},  // 2.167
        {2400, 1080, ToolkitType::LongPhone},  // 2.222
        {1080, 2340, ToolkitType::LongPhone},  // portrait
        {1550, 1000, ToolkitType::Tablet},     // 1.55f
        {1000, 1550, ToolkitType::Tablet},
        {1551, 1000, ToolkitType::Phone},
        {1900, 1000, ToolkitType::Phone},      // 1.9f
        {1901, 1000, ToolkitType::LongPhone},
        {1000, 1000, ToolkitType::Tablet},
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(ToolkitScreen::GetScreenType(), c.type);
        // The cast works only while both enums give their classes the same numeric values;
        // reordering one of them breaks this line.
        EXPECT_EQ(EngineScreen::GetScreenType(), static_cast<EngineType>(c.type));
        EXPECT_EQ(ToolkitScreen::IsTablet(), c.type == ToolkitType::Tablet);
        EXPECT_EQ(ToolkitScreen::IsPhone(), c.type == ToolkitType::Phone);
        EXPECT_EQ(ToolkitScreen::IsLongPhone(), c.type == ToolkitType::LongPhone);
        EXPECT_EQ(EngineScreen::IsTablet(), c.type == ToolkitType::Tablet);
        EXPECT_EQ(EngineScreen::IsPhone(), c.type == ToolkitType::Phone);
        EXPECT_EQ(EngineScreen::IsLongPhone(), c.type == ToolkitType::LongPhone);
    }
}

TEST_F(ScreenUtilsTest, DeviceClassWeighsTheDiagonalAboveSixAndAHalfInchesAndTheAspectBelow171) {
    struct Case { int width, height; float dpi; ToolkitType type; const char* what; };
    // A tablet needs both a diagonal above 6.5 inches and an aspect below 1.71. Where a density is
    // computed, it is the pixel diagonal over the wanted inches. 832x624 has a diagonal of 1040
    // pixels, so density 160 gives exactly 6.5 inches, a phone, and 159 gives 6.54, a tablet. At
    // density 0 the diagonal is infinite, which leaves the aspect to decide.
    const Case cases[] = {
        {1280, 800, std::sqrt(1280.0f * 1280 + 800 * 800) / 10.1f, ToolkitType::Tablet, "10.1 inches, 1.6"},
        {1920, 1080, std::sqrt(1920.0f * 1920 + 1080 * 1080) / 7.0f, ToolkitType::Phone, "7 inches, 1.778"},
        {2048, 1536, 400, ToolkitType::Phone, "6.4 inches, 4:3"},
        {832, 624, 160, ToolkitType::Phone, "exactly 6.5 inches, 4:3"},
        {832, 624, 159, ToolkitType::Tablet, "just above 6.5 inches, 4:3"},
        {1710, 1000, std::sqrt(1710.0f * 1710 + 1000 * 1000) / 10.0f, ToolkitType::Phone, "10 inches, exactly 1.71"},
        {1709, 1000, std::sqrt(1709.0f * 1709 + 1000 * 1000) / 10.0f, ToolkitType::Tablet, "10 inches, 1.709"},
        {2560, 1600, 0, ToolkitType::Tablet, "density 0, 1.6"},
        {1920, 1080, 0, ToolkitType::Phone, "density 0, 1.778"},
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetDpi(c.dpi);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToolkitScreen::GetDeviceType(), c.type);
        EXPECT_EQ(ToolkitScreen::IsThisPhone(), c.type == ToolkitType::Phone);
    }
    // 832, 624 and 1040 form an exact right triangle and 1040 / 160 is exact in binary, so the
    // test can ask for equality.
    Screen::SetSize(832, 624);
    Screen::SetDpi(160);
    EXPECT_EQ(ToolkitScreen::DeviceDiagonalSizeInInches(), 6.5f);
    Screen::SetSize(1710, 1000);
    EXPECT_EQ(ToolkitScreen::GetAspectRatio(), 1.71f);
    Screen::SetDpi(0);
    // Dividing a positive float by zero gives infinity, which passes the size limit without a
    // special case.
    EXPECT_EQ(ToolkitScreen::DeviceDiagonalSizeInInches(), std::numeric_limits<float>::infinity());
}

TEST_F(ScreenUtilsTest, InterfaceUnitsFollowTheCanvasHeight) {
    Screen::SetSize(2340, 1080);
    // The width is the share times the canvas height times the aspect: 1 * 1080 * 2340 / 1080 =
    // 2340, and half of that for a share of 0.5.
    EXPECT_FLOAT_EQ(ToolkitScreen::ScreenWidthUI(1, 1080), 2340);
    EXPECT_FLOAT_EQ(EngineScreen::ScreenWidthUI(0.5f, 1080), 1170);
    // The constant value goes by the shorter side: the height of 1080 here, and the width of
    // 498.46 once the screen is turned below.
    EXPECT_FLOAT_EQ(ToolkitScreen::ConstantValueUI(1), 1080);
    // The padding is 0.08 of the shorter side, 0.08 * 1080 = 86.4; the world version further down
    // gives 0.08 * 10.8 = 0.864.
    EXPECT_FLOAT_EQ(ToolkitScreen::GetLongPhonePaddingUI(), 86.4f);
    Screen::SetSize(1080, 2340);
    // In portrait the canvas is still 1080 high, so its width shrinks to 1080 * 1080 / 2340 =
    // 498.46.
    EXPECT_NEAR(ToolkitScreen::ScreenWidthUI(1, 1080), 498.46f, 0.01f);
    EXPECT_FLOAT_EQ(EngineScreen::ScreenHeightUI(2, 1080), 2160);
    EXPECT_FLOAT_EQ(ToolkitScreen::ScreenHeightUI(1, 540), 540);
    EXPECT_NEAR(ToolkitScreen::ConstantValueUI(1), 498.46f, 0.01f);
    EXPECT_EQ(ToolkitScreen::ScreenSizeInPixels(), engine::Vector2(1080, 2340));
    // This position is in pixels, not canvas units: 0.5 * 1080 = 540 and 0.25 * 2340 = 585.
    EXPECT_EQ(EngineScreen::GetUIScreenPosition(0.5f, 0.25f), engine::Vector3(540, 585, 0));
}

TEST_F(ScreenUtilsTest, WorldUnitsComeFromTheMainCamera) {
    Screen::SetSize(2340, 1080);
    AddMainCamera();
    // The view is 10.8 units high, so its width is 10.8 * 2340 / 1080 = 23.4.
    EXPECT_NEAR(EngineScreen::ScreenWidth(1), 23.4f, 1e-4f);
    EXPECT_NEAR(ToolkitScreen::ScreenHeight(1), 10.8f, 1e-4f);
    EXPECT_NEAR(EngineScreen::ConstantValue(0.5f), 5.4f, 1e-4f);
    EXPECT_NEAR(ToolkitScreen::GetLongPhonePadding(), 0.864f, 1e-4f);
    // 1080 pixels over 10.8 units make 100 pixels to a unit on this screen; the vector forms below
    // scale each component alike.
    EXPECT_NEAR(ToolkitScreen::PointsToPixels(1.0f), 100, 1e-3f);
    EXPECT_NEAR(ToolkitScreen::PixelsToPoints(100.0f), 1, 1e-5f);
    auto pixels = EngineScreen::PointsToPixels(engine::Vector3(1, 2, 3));
    EXPECT_NEAR(pixels.z, 300, 1e-2f);
    auto points = EngineScreen::PixelsToPoint(engine::Vector2(100, 250));
    EXPECT_NEAR(points.y, 2.5f, 1e-5f);

    auto centre = EngineScreen::GetScreenInWorldPoint(0.5f, 0.5f);
    EXPECT_NEAR(centre.x, 0, 1e-5f);
    EXPECT_NEAR(centre.y, 0, 1e-5f);
    // Shares count from the lower left corner while the camera looks at the middle: x is -23.4 / 2
    // = -11.7, and y is 0.585 - 0.5 = 0.085 of the height, about 0.918.
    auto low = EngineScreen::GetScreenInWorldPoint(0, 0.585f);
    EXPECT_NEAR(low.x, -11.7f, 1e-4f);
    EXPECT_NEAR(low.y, 0.085f * 10.8f, 1e-4f);

    Screen::SetSize(1080, 2340);  // nothing cached: the rotation shows at once
    EXPECT_NEAR(EngineScreen::ScreenWidth(1), 10.8f * 1080 / 2340, 1e-4f);
}

TEST_F(ScreenUtilsTest, WithoutAMainCameraWorldSizesAreZeroAndLogged) {
    engine::LogCapture log;
    EXPECT_EQ(EngineScreen::ScreenSize(), engine::Vector2());
    EXPECT_EQ(ToolkitScreen::ScreenWidth(1), 0);
    // Two calls, one through each set of helpers, leave two errors, so the second is not kept
    // quiet by the first.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace
