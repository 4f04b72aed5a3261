/*
 * Registers the parents' area settings for reflection, answers questions about them, and swaps the
 * shared rotation switches for the area's own and back. ApplyOrientation saves the current state
 * in the private _original fields and ResetOrientation writes it back, so they must be called as a
 * pair. Both do nothing unless _hasOwnOrientation is set, and that flag must not change between
 * the two calls.
 */
#include "services/parents/ForParentsSettings.h"

#include <algorithm>

#include "engine/scene/Reflection.h"
#include "frame/startup/InitialSettings.h"

namespace services {

ENGINE_REGISTER(ForParentsSceneOrientation, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.ForParentsSceneOrientation") {
    t.Field("OrientationLeft", &ForParentsSceneOrientation::OrientationLeft);
    t.Field("OrientationRight", &ForParentsSceneOrientation::OrientationRight);
    t.Field("OrientationTop", &ForParentsSceneOrientation::OrientationTop);
    t.Field("OrientationBottom", &ForParentsSceneOrientation::OrientationBottom);
}

// The _original fields are left out because they only hold state between ApplyOrientation and
// ResetOrientation.
ENGINE_REGISTER(ForParentsSettings, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.ForParentsSettings") {
    t.Field("ActivePage", &ForParentsSettings::ActivePage);
    t.Field("HiddenPages", &ForParentsSettings::HiddenPages);
    t.Field("HasMusicSwitch", &ForParentsSettings::HasMusicSwitch);
    t.Field("HasSFXSwitch", &ForParentsSettings::HasSFXSwitch);
    t.Field("HasThematicModeToggle", &ForParentsSettings::HasThematicModeToggle);
    t.Field("ThematicMode", &ForParentsSettings::ThematicMode);
    t.Field("HasOrientationButtons", &ForParentsSettings::HasOrientationButtons);
    t.Field("_hasOwnOrientation", &ForParentsSettings::_hasOwnOrientation);
    t.Field("_forParentsSceneOrientation", &ForParentsSettings::_forParentsSceneOrientation);
}

// Compares pointers: a page is hidden only if the list holds that very object, not another one
// with equal contents.
bool ForParentsSettings::IsHidden(const std::shared_ptr<PageData>& page) const {
    return std::find(HiddenPages.begin(), HiddenPages.end(), page) != HiddenPages.end();
}

void ForParentsSettings::ApplyOrientation() {
    if (!_hasOwnOrientation) return;
    auto& rotation = frame::InitialSettings::Rotation();
    // All switches are saved before the first is overwritten. A second call without a reset
    // between would save the area's own rule as the original.
    _originalLeft = rotation.landscapeLeft;
    _originalRight = rotation.landscapeRight;
    _originalTop = rotation.portrait;
    _originalUpsideDown = rotation.portraitUpsideDown;
    rotation.landscapeLeft = _forParentsSceneOrientation.OrientationLeft;
    rotation.landscapeRight = _forParentsSceneOrientation.OrientationRight;
    rotation.portrait = _forParentsSceneOrientation.OrientationTop;
    rotation.portraitUpsideDown = _forParentsSceneOrientation.OrientationBottom;
    // Must be read before the next line replaces it with auto-rotation.
    _originalOrientation = engine::Screen::Orientation();
    engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
}

void ForParentsSettings::ResetOrientation() {
    if (!_hasOwnOrientation) return;
    auto& rotation = frame::InitialSettings::Rotation();
    rotation.landscapeLeft = _originalLeft;
    rotation.landscapeRight = _originalRight;
    rotation.portrait = _originalTop;
    rotation.portraitUpsideDown = _originalUpsideDown;
    // Comes after the switches are back, so the old orientation is set under the old rule.
    engine::Screen::SetOrientation(_originalOrientation);
}

std::string ForParentsSettings::GetThematicToggleLabel() const {
    switch (ThematicMode) {
        case ForParents::ThematicMode::Halloween: return "Halloween mode";
        case ForParents::ThematicMode::Christmas: return "Christmas mode";
    }
    // Reached for a value outside the two named seasons, such as 2.
    return "Thematic mode";
}

}  // namespace services
