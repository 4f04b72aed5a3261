/*
 * Moves the panorama along x and shifts its layers with it. Start works out the limits and begins
 * the intro slide; Update then handles press, release and hold in that order. A press stops the
 * running tween, a hold places the panorama under the pointer, and a release starts a gliding
 * tween. Layers are placed last, from wherever the drag or a tween has left the panorama.
 */
#include "frame/mainmenu/Scroll.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "frame/mainmenu/FloatText.h"
#include "frame/popups/QuitGamePopup.h"
#include "services/parentalgate/ParentalGateMath.h"
#include "toolkit/screen/ScreenUtils.h"

namespace frame {

ENGINE_REGISTER(Scroll, "WendaKolp.Structure.MainMenu.Scroll") {
    t.Field("_parallaxElements", &Scroll::_parallaxElements);
    t.Field("_parallaxEffectForce", &Scroll::_parallaxEffectForce);
    t.Field("_offset", &Scroll::_offset);
    t.Field("_startPositionX", &Scroll::_startPositionX);
    t.Field("_speedAnim", &Scroll::_speedAnim);
    t.Field("_parallaxPosition", &Scroll::_parallaxPosition);
    t.Field("IsInteractable", &Scroll::IsInteractable);
}

namespace {

bool BlockingPopupShown() {
    auto quit = QuitGamePopup::Instance();
    if (quit && quit->IsPopupShowed) return true;
    auto gate = services::ParentalGateMath::instance;
    return gate && gate->isPopupShown;
}

}  // namespace

// Bounds are strict and tested from wide to narrow. A 16:9 screen (1.78) passes 1.71 and ends at
// 2.0; a 4:3 screen (1.33) ends at 2.8.
float Scroll::IntroTargetX(float a) {
    // Single-precision bounds, so that a screen of exactly 1.79 or 1.3 falls where it reads.
    if (a > 2.0f) return 0.0f;
    if (a > 1.79f) return 0.8f;
    if (a > 1.71f) return 2.0f;
    if (a > 1.3f) return 2.8f;
    if (a > 1.19f) return 4.9f;
    return 0.0f;
}

float Scroll::MaxXFor(int screenWidth, int screenHeight, float offset) {
    if (screenHeight <= 0) return offset;
    // Screen width scaled to a height of 1080, in whole pixels. For 1920 x 1080 it is 1920,
    // leaving 1053 pixels of panorama out of view. Half of that lies on each side, at 100 pixels a
    // unit, hence the 200: 5.265 units plus the offset.
    int q = screenWidth * 1080 / screenHeight;
    return offset + static_cast<float>(kPanoramaWidth - q) / 200.0f;
}

// Drag and glide targets pass through here, but the intro target does not. std::clamp needs its
// low bound no higher than its high one, so _maxX must not be negative.
float Scroll::ClampX(float x) const { return std::clamp(x, -_maxX - _offset, _maxX - _offset); }

void Scroll::Start() {
    _camera = engine::Camera::Main();
    if (!_camera) engine::Log::Warning("Scroll on '" + object().Name() + "': no main camera, the panorama stays still");
    _maxX = MaxXFor(engine::Screen::Width(), engine::Screen::Height(), _offset);
    float aspect = toolkit::ScreenUtils::ScreenUtils::GetAspectRatio();
    engine::Log::Message("ScreenUtils.GetAspectRatio(): " + FloatText(aspect));
    float target = IntroTargetX(aspect);
    transform().SetPosition({_startPositionX, 0, 0});
    _seq = engine::Tweens::CreateSequence().Append(
        engine::Tweens::MoveX(transform(), target, _speedAnim).SetEase(engine::Ease::OutBack));
    _newPosition = transform().Position();
}

void Scroll::Update() {
    // While blocked, the layers are not updated either.
    if (!IsInteractable || BlockingPopupShown() || !_camera) return;
    engine::Transform panorama = transform();
    engine::Vector2 pointer = engine::Input::MousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        // A running intro or glide would otherwise go on setting x against the drag.
        _seq.Kill(false);
        // Remembers how far from the panorama's origin it was grabbed, so it does not jump to
        // centre on the pointer.
        _clickPosition = _camera->ScreenToWorldPoint({pointer.x, pointer.y, 10}).x - panorama.Position().x;
        _newPosition = panorama.Position();
    } else if (engine::Input::GetMouseButtonUp(0)) {
        // The glide grows with the last recorded movement: 0.1 units at a frame time of 0.02
        // seconds carries it 0.1 * 0.02 * 500 = 1 unit further, before clamping.
        float x = panorama.Position().x + (_currentPosition - _previousPosition) * engine::Time::DeltaTime() * kGlideFactor;
        _seq = engine::Tweens::CreateSequence().Append(
            engine::Tweens::MoveX(panorama, ClampX(x), kGlideDuration).SetEase(engine::Ease::OutCirc));
    }
    if (engine::Input::GetMouseButton(0)) {
        float x = _camera->ScreenToWorldPoint({pointer.x, pointer.y, 0}).x - _camera->transform().Position().x -
                  _clickPosition;
        // Both values are taken before this frame's move, so their difference is the movement
        // between the last two held frames.
        _previousPosition = _currentPosition;
        _currentPosition = panorama.Position().x;
        panorama.SetPosition({ClampX(x), _newPosition.y, _newPosition.z});
    }
    MoveParallax();
}

void Scroll::MoveParallax() {
    float x = transform().Position().x;
    for (size_t i = 0; i < _parallaxElements.size(); ++i) {
        engine::Transform layer = _parallaxElements[i];
        if (!layer) continue;
        // Later layers move further: with a force of 0.1 and the panorama at x 2, the first layer
        // sits at 0.2 and the third at 0.6. An empty entry is skipped but keeps its index, so the
        // others' factors do not change.
        float factor = _parallaxEffectForce * static_cast<float>(i + 1);
        layer.SetPosition({x * factor, _parallaxPosition.y, _parallaxPosition.z});
    }
}

}  // namespace frame
