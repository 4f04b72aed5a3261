#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Canvas;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// How many screen pixels a canvas unit takes, on the canvas of its object. With screen-size
// scaling the factor blends, in log space, the screen's width and height ratios to the
// reference resolution: match 0 follows the width, 1 the height.
class CanvasScaler : public Component {
    ENGINE_REFLECT(CanvasScaler);

public:
    static constexpr Vector2 kDefaultReference{1440, 1080};

    ScaleMode GetScaleMode() const { return mode_; }
    void SetScaleMode(ScaleMode mode) { mode_ = mode; }
    Vector2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r) { reference_ = r; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    ScreenMatchMode GetScreenMatchMode() const { return screenMatch_; }
    void SetScreenMatchMode(ScreenMatchMode m) { screenMatch_ = m; }
    // The factor of constant pixel size mode.
    float ConstantScaleFactor() const { return constant_; }
    void SetConstantScaleFactor(float f) { constant_ = f; }

    // The factor for a screen of that size; 1 for a degenerate screen or reference.
    float ScaleFactorFor(Vector2 screenSize) const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_ = kDefaultReference;
    float match_ = 0;
    ScreenMatchMode screenMatch_ = ScreenMatchMode::MatchWidthOrHeight;
    float constant_ = 1;
};

}  // namespace engine
