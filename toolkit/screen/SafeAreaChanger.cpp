/*
 * Turns the safe area's pixel rectangle into anchor fractions of the full screen and writes them
 * to a panel. A per-frame comparison with the last fitted area and orientation decides when to do
 * it again.
 */
#include "toolkit/screen/SafeAreaChanger.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace toolkit {

ENGINE_REGISTER(SafeAreaChanger, "Wendakolp.Sandbox.SafeAreaChanger") {
    t.Field("_safeArea", &SafeAreaChanger::_safeArea);
    t.Field("_useRight", &SafeAreaChanger::_useRight);
    t.Field("_useLeft", &SafeAreaChanger::_useLeft);
    t.Field("_useUp", &SafeAreaChanger::_useUp);
    t.Field("_useDown", &SafeAreaChanger::_useDown);
}

void SafeAreaChanger::Start() { ApplySafeArea(); }

void SafeAreaChanger::LateUpdate() {
    if (engine::Screen::SafeArea() != _lastSafeArea || engine::Screen::Orientation() != _lastOrientation)
        ApplySafeArea();
}

void SafeAreaChanger::ApplySafeArea() {
    if (!_safeArea) {
        // Once, not every frame: the check above keeps asking while nothing was fitted.
        if (!reportedMissingPanel_) engine::Log::Error("SafeAreaChanger on " + object().Name() + " has no panel");
        reportedMissingPanel_ = true;
        return;
    }
    engine::Rect safe = engine::Screen::SafeArea();
    float width = static_cast<float>(engine::Screen::Width());
    float height = static_cast<float>(engine::Screen::Height());
    // Starting from the present anchors leaves every side that is not selected as it was.
    engine::Vector2 anchorMin = _safeArea->AnchorMin();
    engine::Vector2 anchorMax = _safeArea->AnchorMax();
    // On a screen 1000 pixels wide, a safe area from x 50 with width 900 gives a left anchor of
    // 0.05 and a right anchor of 0.95.
    if (_useLeft) anchorMin.x = safe.x / width;
    if (_useDown) anchorMin.y = safe.y / height;
    if (_useRight) anchorMax.x = (safe.x + safe.width) / width;
    if (_useUp) anchorMax.y = (safe.y + safe.height) / height;
    _safeArea->SetAnchorMin(anchorMin);
    _safeArea->SetAnchorMax(anchorMax);
    // Stored only after a fit, so a panel assigned later is still fitted by the next LateUpdate.
    _lastSafeArea = safe;
    _lastOrientation = engine::Screen::Orientation();
}

}  // namespace toolkit
