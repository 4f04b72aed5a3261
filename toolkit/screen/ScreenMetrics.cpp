/*
 * Converts between pixels, canvas units and world units, starting from two sources: the screen's
 * pixel size and the main camera's view of its top-right corner. ScreenSizeUI and ScreenSize hold
 * the two basic results, and the width, height, padding and conversion helpers scale those. The
 * screen class needs only the pixel sides.
 */
#include "toolkit/screen/ScreenMetrics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace toolkit::detail {

using engine::Vector2;
using engine::Vector3;

Vector2 ScreenMetrics::ScreenSizeInPixels() { return {ScreenWidthInPixels(), ScreenHeightInPixels()}; }
float ScreenMetrics::ScreenWidthInPixels() { return static_cast<float>(engine::Screen::Width()); }
float ScreenMetrics::ScreenHeightInPixels() { return static_cast<float>(engine::Screen::Height()); }

// Both sides get the same factor: 2560x1440 pixels at canvas height 1080 is scaled by 0.75 to
// 1920x1080.
Vector2 ScreenMetrics::ScreenSizeUI(float canvasHeight) {
    float width = ScreenWidthInPixels(), height = ScreenHeightInPixels();
    return {canvasHeight / height * width, canvasHeight / height * height};
}

float ScreenMetrics::ScreenWidthUI(float multiplier, float canvasHeight) { return ScreenSizeUI(canvasHeight).x * multiplier; }
float ScreenMetrics::ScreenHeightUI(float multiplier, float canvasHeight) { return ScreenSizeUI(canvasHeight).y * multiplier; }

// Takes the shorter side: a 1080x1920 portrait screen is 607.5 by 1080 units, so a multiplier of
// 0.5 gives 303.75.
float ScreenMetrics::ConstantValueUI(float multiplier) {
    Vector2 size = ScreenSizeUI(1080);
    return std::min(size.x * multiplier, size.y * multiplier);
}

Vector2 ScreenMetrics::ScreenSize() {
    auto camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error("No main camera: the screen's size in world units is unknown");
        return {};
    }
    Vector3 corner = camera->ScreenToWorldPoint({ScreenWidthInPixels(), ScreenHeightInPixels(), 0});
    // Doubling the corner needs a camera centred on the origin; one shifted to x 3 would add 6 to
    // the width.
    return {corner.x * 2, corner.y * 2};
}

float ScreenMetrics::ScreenWidth(float multiplier) { return ScreenSize().x * multiplier; }
float ScreenMetrics::ScreenHeight(float multiplier) { return ScreenSize().y * multiplier; }

float ScreenMetrics::ConstantValue(float multiplier) {
    Vector2 size = ScreenSize();
    return std::min(size.y * multiplier, size.x * multiplier);
}

// Fraction 0.5 maps to 0 and fraction 1 to half the size, so on a view 10 units high y 0.75 gives
// 2.5.
Vector3 ScreenMetrics::GetScreenInWorldPoint(float x, float y) {
    Vector2 size = ScreenSize();
    return {(x - 0.5f) * size.x, (y - 0.5f) * size.y, 0};
}

Vector3 ScreenMetrics::GetUIScreenPosition(float x, float y) {
    return {ScreenWidthInPixels() * x, ScreenHeightInPixels() * y, 0};
}

namespace {
// Interface units of the 1080-high canvas per world unit.
float UnitsPerPoint() { return ScreenMetrics::ScreenSizeUI(1080).y / ScreenMetrics::ScreenSize().y; }
}  // namespace

// With a view 10 world units high the factor is 1080 / 10 = 108, so 2 points become 216.
float ScreenMetrics::PointsToPixels(float points) { return points * UnitsPerPoint(); }
Vector2 ScreenMetrics::PointsToPixels(Vector2 points) { return points * UnitsPerPoint(); }
Vector3 ScreenMetrics::PointsToPixels(Vector3 points) { return points * UnitsPerPoint(); }
float ScreenMetrics::PixelsToPoints(float pixels) { return pixels / UnitsPerPoint(); }
Vector2 ScreenMetrics::PixelsToPoint(Vector2 pixels) { return pixels / UnitsPerPoint(); }
Vector3 ScreenMetrics::PixelsToPoint(Vector3 pixels) { return pixels / UnitsPerPoint(); }

float ScreenMetrics::GetLongPhonePaddingUI() { return ScreenSizeUI(1080).y * 0.08f; }
float ScreenMetrics::GetLongPhonePadding() { return ScreenSize().y * 0.08f; }

float ScreenMetrics::AspectRatio() {
    float width = ScreenWidthInPixels(), height = ScreenHeightInPixels();
    return std::max(width, height) / std::min(width, height);
}

int ScreenMetrics::ScreenTypeIndex() {
    // Widened to double against double constants: an aspect of 1.9f lies just below 1.9.
    double aspect = AspectRatio();
    // For example, 2048x1536 (1.33) gives 0, 1920x1080 (1.78) gives 1 and 2400x1080 (2.22) gives
    // 2.
    if (aspect < 1.55) return 0;
    if (aspect > 1.9) return 2;
    return 1;
}

}  // namespace toolkit::detail
