/*
 * Runs a drag in stages: DragBegin records the grab point and starts a wait, Drag tests activation
 * and then follows the finger, and DragEnd cancels the wait or closes the active drag. The flag
 * _dragActivated links Drag to the WaitActivation coroutine, which marks the drag active and
 * raises its opening events.
 */
#include "world/DragHandler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "shelf/BottomShelf.h"
#include "shelf/GameplayExtensions.h"

namespace world {

ENGINE_REGISTER(DragHandler, "Sandbox.Gameplay.DragHandler") {
    t.Field("_offSet", &DragHandler::_offSet);
    t.Field("_canMoveOverShelf", &DragHandler::_canMoveOverShelf);
}

namespace {
// The shared drag state belongs to the running game, not to a test that reset the engine.
const bool kResetHook = [] {
    engine::Engine::AddResetHook([] { DragHandler::ClearShared(); });
    return true;
}();
}  // namespace

// A hold flag left set would make the touch router refuse new drags.
void DragHandler::ClearShared() {
    s_isHold = false;
    s_position = {};
}

void DragHandler::OnCreate() {
    _camera = engine::Camera::Main();
    // Horizontal limit from the aspect ratio: a 1080 by 1920 screen gives 1080 * 1080 / (1920 *
    // 200) = 3.0375.
    _maxX = static_cast<float>(engine::Screen::Width()) * 1080.0f / (static_cast<float>(engine::Screen::Height()) * 200.0f);
}

void DragHandler::OnDestroy() {
    // A drag must not outlive its object: the next drag, in this room or the next, starts clean.
    CancelWait();
    // Clear the shared flag only if this object set it; another object's drag may be active.
    if (_isDragging) s_isHold = false;
    _isDragging = false;
}

engine::Vector2 DragHandler::FingerScreen() const {
    const engine::Touch* touch = engine::Input::FindTouch(_currentTouchId);
    return touch ? touch->position : engine::Vector2{};
}

engine::Vector3 DragHandler::FingerWorld(engine::Vector2 screen) const {
    auto camera = _camera ? _camera : engine::Camera::Main();
    if (!camera) return {screen.x, screen.y, 0};
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
}

void DragHandler::CancelWait() {
    if (!_waiting) return;
    _waiting = false;
    _tokenSource.Cancel();
}

void DragHandler::DragBegin(int fingerId, bool forced) {
    CancelWait();
    if (!_camera) _camera = engine::Camera::Main();
    _currentTouchId = fingerId;
    engine::Vector3 position = transform().Position();
    engine::Vector3 finger = FingerWorld(FingerScreen());
    _clickPosition = {finger.x - position.x, finger.y - position.y};
    // A forced drag has no real grab point, so the collider's centre, or else the sprite's, is
    // used as the offset.
    if (forced) {
        _dragActivated = true;
        if (auto collider = GetComponent<engine::Collider>()) {
            engine::Vector3 c = collider->GetBounds().center;
            _clickPosition = {c.x - position.x, c.y - position.y};
        } else if (auto sprite = GetComponent<engine::SpriteRenderer>()) {
            engine::Vector3 c = sprite->WorldBounds().center;
            _clickPosition = {c.x - position.x, c.y - position.y};
        }
    }
    _tokenSource = engine::CancellationTokenSource();
    // Set before the coroutine starts, because the coroutine clears it; set afterwards, it could
    // stay true if the wait finished at once.
    _waiting = true;
    engine::Forget(WaitActivation(_tokenSource.Token()));
}

engine::Task<> DragHandler::WaitActivation(engine::CancellationToken token) {
    co_await engine::WaitUntil([this] { return _dragActivated; }, token);
    _waiting = false;
    s_isHold = true;
    _isDragging = true;
    engine::Vector3 p = transform().Position();
    // Equal positions mean a release before the next step yields zero inertia.
    _nextPosition = _lastPosition = {p.x, p.y};
    _dragStarted.Invoke(*this);
    _onDown.Invoke(*this);
}

bool DragHandler::ActivationTest(engine::Vector3 world) {
    if (_dragActivated) return true;
    // At or below the shelf line the finger must rest for more than DelayBeforeAutoDrag, about 51
    // steps of 0.02 s; rising above the line activates at once.
    if (world.y <= shelf::GameplayExtensions::BottomYPosition && !_dragBehaviour) {
        if (_timeToDrag <= DelayBeforeAutoDrag) {
            _timeToDrag += engine::Time::FixedDeltaTime();
            return false;
        }
    }
    _timeToDrag = 0;
    _dragActivated = true;
    return true;
}

void DragHandler::Drag() {
    s_position = FingerScreen();
    engine::Vector3 w = FingerWorld(s_position);
    if (!ActivationTest(w)) return;
    engine::Vector3 target;
    // An _offSet of 1 keeps the grabbed point under the finger, 0 brings the object's origin
    // there.
    target.x = std::clamp(w.x - _clickPosition.x * _offSet.x, -_maxX, _maxX);
    target.y = w.y - _clickPosition.y * _offSet.y;
    auto shelf = shelf::BottomShelf::Instance();
    bool shelfOpen = shelf && shelf->IsOpened();
    if (!shelfOpen || !_canMoveOverShelf) target.y = std::clamp(target.y, kMinY, kMaxY);
    target.z = w.z;
    target = PreprocessPosition(target);
    // With a 0.02 s step t is 0.3, so the object covers 30% of the remaining distance; the clamp
    // stops long steps from overshooting.
    float t = std::clamp(engine::Time::FixedDeltaTime() * kFollowRate, 0.0f, 1.0f);
    engine::Vector3 position = transform().Position();
    engine::Vector3 next{position.x + (target.x - position.x) * t, position.y + (target.y - position.y) * t, 0};
    transform().SetPosition(next);
    _lastPosition = _nextPosition;
    _nextPosition = {next.x, next.y};
    _dragInProcess.Invoke(*this);
}

void DragHandler::DragEnd(int fingerId, bool forced) {
    if (forced) _dragEnded.Invoke(*this);
    _timeToDrag = 0;
    if (fingerId != _currentTouchId) return;
    // Lifted before activation: the wait is dropped and the method returns below without reaching
    // OnUp.
    if (_waiting) {
        CancelWait();
        _dragActivated = false;
    }
    if (!_isDragging) return;
    // Movement of the last step, not divided by time.
    _lastInertia = _nextPosition - _lastPosition;
    // Cleared before DragEnded, so listeners can see that no drag is held, while IsDragging stays
    // true until OnUp.
    s_isHold = false;
    _dragEnded.Invoke(*this);
    _isDragging = false;
    _dragActivated = false;
    _onUp.Invoke(*this);
}

}  // namespace world
