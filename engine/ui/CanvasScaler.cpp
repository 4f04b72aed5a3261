/*
 * Computes the canvas scale from the screen size and the configured mode, and links itself to the
 * Canvas on the same object, which asks for the factor when it needs one.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER(CanvasScaler, "Engine.UI.CanvasScaler") {
    t.Field("scaleMode", &CanvasScaler::mode_);
    t.Field("referenceResolution", &CanvasScaler::reference_);
    t.Field("matchWidthOrHeight", &CanvasScaler::match_);
    t.Field("screenMatchMode", &CanvasScaler::screenMatch_);
    t.Field("scaleFactor", &CanvasScaler::constant_);
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { match_ = std::clamp(match, 0.0f, 1.0f); }

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constant_ > 0 ? constant_ : 1;
    if (screen.x <= 0 || screen.y <= 0) return 1;
    // Clamped again because the reflected field writes match_ without going through the setter.
    float m = std::clamp(match_, 0.0f, 1.0f);
    // Matching one side fully needs only that side of the reference (a reference of (0, 940)
    // matched by height is a common way to say "940 units high").
    if (screenMatch_ == ScreenMatchMode::MatchWidthOrHeight && m == 1 && reference_.y > 0) return screen.y / reference_.y;
    if (screenMatch_ == ScreenMatchMode::MatchWidthOrHeight && m == 0 && reference_.x > 0) return screen.x / reference_.x;
    // From here on both ratios are needed, so a missing side would mean dividing by zero.
    if (reference_.x <= 0 || reference_.y <= 0) return 1;
    float rw = screen.x / reference_.x, rh = screen.y / reference_.y;
    switch (screenMatch_) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // A 2880x1080 screen against 1440x1080 has ratios 2 and 1. A match of 0.5 gives 2^0.5, about
    // 1.41, where Expand gives 1 and Shrink 2.
    return std::exp2(std::log2(rw) * (1 - m) + std::log2(rh) * m);
}

void CanvasScaler::OnCreate() {
    if (auto canvas = object().GetComponent<Canvas>()) canvas->scaler_ = Ref<CanvasScaler>(this);
}

// Unlinks only if the canvas still points at this scaler, so a link to another one survives.
void CanvasScaler::OnDestroy() {
    if (auto canvas = object().GetComponent<Canvas>())
        if (canvas->scaler_.Raw() == this) canvas->scaler_ = {};
}

}  // namespace engine
