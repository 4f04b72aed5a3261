// The sideways room scroll under the fixed camera, the room borders and the play timer.
#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "services/rateus/RateUs.h"
#include "shelf/BottomShelf.h"
#include "shelf/GameplayExtensions.h"
#include "world/ClickController.h"
#include "world/DragHandler.h"
#include "world/Level.h"

namespace world {

// Needs _halfLength to be set first, since it gives the width of the floor and ceiling and the
// place of the walls. The borders are children of the room, so they travel with it as it scrolls.
// A second call adds a second set.
void Level::CreateBorders() {
    CreateSideBorder("LeftBorder", 50, -1);
    CreateSideBorder("RightBorder", 50, 1);
    engine::Object up = engine::Object::Create("UpBorder", transform());
    up.transform().SetLocalPosition({0, 44.6f, 0});
    up.AddComponent<engine::BoxCollider>()->SetSize({2 * _halfLength, 2});
    CreateDownBorder();
}

void Level::CreateSideBorder(const std::string& name, float height, int position) {
    engine::Object border = engine::Object::Create(name, transform());
    // The box is 2 wide, so the extra 1 puts its inner face on the room's edge: with _halfLength
    // 10 and position -1 the centre is at -11 and the wall spans -12 to -10. A height of 50
    // centres it at 19.6, with its foot at -5.4.
    border.transform().SetLocalPosition({(_halfLength + 1) * static_cast<float>(position), height * 0.5f - 5.4f, 0});
    auto box = border.AddComponent<engine::BoxCollider>();
    box->SetSize({2, height});
    // Only the side walls get the editor's friction and bounce.
    box->SetMaterial({_physicsMaterial.friction, _physicsMaterial.bounciness});
}

void Level::CreateDownBorder() {
    engine::Object down = engine::Object::Create("DownBorder", transform());
    down.transform().SetLocalPosition({0, -6.5f, 0});
    down.AddComponent<engine::BoxCollider>()->SetSize({2 * _halfLength, 2});
}

engine::Vector2 Level::GetTouchPosition() const {
    const engine::Touch* touch = engine::Input::FindTouch(_fingerId);
    return touch ? touch->position : engine::Vector2{};
}

void Level::SubscribeTouchUp() {
    // Dropping the old token first keeps this room to one listener, however often a scroll is
    // restarted.
    UnsubscribeTouchUp();
    if (auto click = ClickController::Instance())
        _touchUpToken = click->OnTouchUp().Add([this](int finger) { StopScrolling(finger); }, this);
}

void Level::UnsubscribeTouchUp() {
    if (!_touchUpToken) return;
    if (auto click = ClickController::Instance()) click->OnTouchUp().Remove(_touchUpToken);
    _touchUpToken = 0;
}

void Level::StartScroling(int fingerId) {
    // A new finger takes over. Ending the first scroll starts a glide, which the Kill below must
    // remove or it would pull against the new drag.
    if (_isScroling) StopScrolling(_fingerId);
    _fingerId = fingerId;
    float x = transform().Position().x;
    _lastPosition = _nextPosition = x;
    if (_seq.IsActive()) _seq.Kill();
    if (!_camera) _camera = engine::Camera::Main();
    if (_camera) {
        engine::Vector2 screen = GetTouchPosition();
        _clickPosition = _camera->ScreenToWorldPoint({screen.x, screen.y, 0}).x - x;
    } else {
        // Logged and carried on: the touch loop of this frame still runs for the other fingers.
        _clickPosition = 0;
        engine::Log::Error("_fingerId: + " + std::to_string(fingerId));
    }
    _newPosition = transform().Position();
    _isScroling = true;
    SubscribeTouchUp();
    _startScrollPositionX = x;
}

void Level::StopScrolling(int fingerId) {
    if (fingerId != _fingerId || !_isScroling) return;
    // FixedUpdate records x before it moves the room, so this is the movement of the step before
    // the latest. Steps taking the room from 0 to 1, 3 and 6 leave 1 and 3 here, an inertia of 2;
    // a release before the second step gives 0.
    _inertionPosition = _nextPosition - _lastPosition;
    float x = transform().Position().x;
    float endX = _inertionPosition * engine::Time::FixedDeltaTime() * kGlideFactor + x;
    if (std::fabs(endX) > _maxX) endX = std::clamp(endX, -_maxX, _maxX);
    _seq = engine::Tweens::CreateSequence()
               .Append(engine::Tweens::MoveX(transform(), endX, kGlideDuration).SetEase(engine::Ease::OutCirc))
               .SetTarget(transform());
    _isScroling = false;
    UnsubscribeTouchUp();
    auto shelf = shelf::BottomShelf::Instance();
    // The test is on how far the room moved, not the finger, so a drag out and back also counts as
    // a tap. Holding an object keeps the shelf open.
    if (shelf && shelf->IsOpened() && !DragHandler::IsHold() && std::fabs(_startScrollPositionX - x) < _clickAproximate)
        engine::Forget(shelf->HideShelf());
}

void Level::StopAnim() {
    if (_seq.IsActive()) _seq.Kill();
}

void Level::FixedUpdate() {
    if (!_built) return;
    if (_isScroling) {
        if (!_camera) _camera = engine::Camera::Main();
        engine::Vector2 screen = GetTouchPosition();
        float fingerX = _camera ? _camera->ScreenToWorldPoint({screen.x, screen.y, 0}).x : 0.0f;
        float cameraX = _camera ? _camera->transform().Position().x : 0.0f;
        // With the camera at x 0, grabbing at 3 while the room is at 1 stores an offset of 2, so a
        // finger at 4 puts the room at 2.
        float x = std::clamp(fingerX - cameraX - _clickPosition, -_maxX, _maxX);
        _newPosition = transform().Position();
        _newPosition.x = x;
        if (auto shelf = shelf::BottomShelf::Instance()) shelf->ResetTimer();
        _lastPosition = _nextPosition;
        _nextPosition = transform().Position().x;
        transform().SetPosition(_newPosition);
        return;
    }
    EdgeScroll();
}

void Level::EdgeScroll() {
    if (!DragHandler::IsHold()) return;
    engine::Vector2 finger = DragHandler::Position();
    if (!_camera) _camera = engine::Camera::Main();
    if (!_camera) return;
    if (_camera->ScreenToWorldPoint({finger.x, finger.y, 0}).y <= shelf::GameplayExtensions::BottomYPosition) return;
    float width = static_cast<float>(engine::Screen::Width());
    float edge = _offsetFromEdge;
    // Also keeps the divisions below from dividing by zero.
    if (edge <= 0) return;
    float speed = 0, factor = 0;
    if (finger.x < edge) {
        speed = kEdgeScrollSpeed;
        // With a band of 100 pixels, a finger at 25 gives 0.75, so a 0.02 s step moves the room
        // 0.75 * 0.02 * 30 = 0.45 units to the right.
        factor = (edge - finger.x) / edge;
    } else if (finger.x + edge > width) {
        speed = -kEdgeScrollSpeed;
        // The mirrored case: on a screen 1000 wide with the same band, a finger at 950 gives 0.5
        // and the room moves left.
        factor = (edge + (finger.x - width)) / edge;
    } else {
        return;
    }
    // Only x moves: the room's y and z stay as authored.
    _newPosition = transform().Position();
    _newPosition.x = std::clamp(_newPosition.x + factor * engine::Time::FixedDeltaTime() * speed, -_maxX, _maxX);
    transform().SetPosition(_newPosition);
}

void Level::StartTimer() {
    _startTime = engine::Time::SinceStart();
    _isTimerRunning = true;
}

void Level::Update() {
    if (!_isTimerRunning) return;
    _elapsedTime = engine::Time::SinceStart() - _startTime;
    if (_elapsedTime < kPlayTimeForScore) return;
    if (auto rateUs = services::RateUs::instance) rateUs->IncreamentScore(1);
    // Stopping here limits each StartTimer to one score point.
    StopTimer();
}

void Level::OnApplicationPause(bool paused) {
    if (paused) return;
    // A resumed scroll ends without a glide and without a listener left behind.
    _isScroling = false;
    UnsubscribeTouchUp();
}

// The listener captures this, so it must not outlive the room.
void Level::OnDestroy() { UnsubscribeTouchUp(); }

}  // namespace world
