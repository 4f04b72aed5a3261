#pragma once
#include "engine/core/Math.h"

namespace toolkit::detail {

// The members both screen-utility copies share. Nothing is cached: every call reads the
// current screen and main camera, so answers follow a rotation at once. Pixels are the
// screen's; interface units those of a canvas whose height is canvasHeight; world units those
// of the main camera, centred on the origin.
class ScreenMetrics {
public:
    static engine::Vector2 ScreenSizeInPixels();
    static float ScreenWidthInPixels();
    static float ScreenHeightInPixels();

    static engine::Vector2 ScreenSizeUI(float canvasHeight = 1080);
    static float ScreenWidthUI(float multiplier = 1, float canvasHeight = 1080);
    static float ScreenHeightUI(float multiplier = 1, float canvasHeight = 1080);
    static float ConstantValueUI(float multiplier = 1);

    // Twice the world point of the screen's top-right corner; zero, with an error logged,
    // without a main camera.
    static engine::Vector2 ScreenSize();
    static float ScreenWidth(float multiplier = 1);
    static float ScreenHeight(float multiplier = 1);
    static float ConstantValue(float multiplier = 1);

    // Screen fractions (0 to 1 from the lower left) to world units about the screen centre.
    static engine::Vector3 GetScreenInWorldPoint(float x, float y);
    // Screen fractions to pixels.
    static engine::Vector3 GetUIScreenPosition(float x, float y);

    // World units to interface units of the 1080-high canvas, and back.
    static float PointsToPixels(float points);
    static engine::Vector2 PointsToPixels(engine::Vector2 points);
    static engine::Vector3 PointsToPixels(engine::Vector3 points);
    static float PixelsToPoints(float pixels);
    static engine::Vector2 PixelsToPoint(engine::Vector2 pixels);
    static engine::Vector3 PixelsToPoint(engine::Vector3 pixels);

    static float GetLongPhonePaddingUI();
    static float GetLongPhonePadding();
    static float GetDistanceToPutOnMove() { return 0.5f; }
    static float GetDistanceToPutOnRelease() { return 1.4f; }

protected:
    // The longer pixel side over the shorter, in single precision.
    static float AspectRatio();
    // 0 tablet, 1 phone, 2 long phone, as both copies' ScreenType number them.
    static int ScreenTypeIndex();
};

}  // namespace toolkit::detail
