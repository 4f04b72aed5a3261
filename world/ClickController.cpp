/*
 * Routes touches to world objects in two rhythms: Update reacts to touches that begin or end,
 * while FixedUpdate moves the current drag. A begin probes the colliders under the finger, keeps
 * the draggable or tap target of the highest layer, and otherwise falls back to scrolling. The
 * chosen object stores the finger id itself, and a later release is matched against that id.
 */
#include "world/ClickController.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "shelf/BottomShelf.h"
#include "shelf/GameplayExtensions.h"
#include "world/DragHandler.h"
#include "world/GameplayCanvas.h"
#include "world/IInteractable.h"
#include "world/Level.h"

namespace world {

ENGINE_REGISTER(ClickController, "Sandbox.Gameplay.ClickController") {}

void ClickController::OnCreate() { s_instance = engine::Ref<ClickController>(this); }

void ClickController::OnDestroy() {
    // Leaving the room mid-drag ends nothing visible, but no drag may stay current.
    _currentDragObject.Reset();
    _currentClickableObject.Reset();
}

// A missing camera or level is logged but not fatal: ScreenToWorld looks the camera up again and
// uses of _level are guarded.
void ClickController::Initialize(engine::Ref<Level> level) {
    _camera = engine::Camera::Main();
    _level = level;
    _eventSystem = engine::EventSystem::Current();
    if (!_camera) engine::Log::Error("Main Camera not found. Please assign a camera to TouchInputHandler.");
    if (!_level) engine::Log::Error("LevelController is not assigned. Please assign it in the Inspector.");
}

engine::Vector3 ClickController::ScreenToWorld(engine::Vector2 screen) const {
    auto camera = _camera ? _camera : engine::Camera::Main();
    // Without a camera the screen coordinates pass through unchanged, so callers get pixels
    // instead of world units.
    if (!camera) return {screen.x, screen.y, 0};
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
}

void ClickController::Update() {
    const auto& touches = engine::Input::Touches();
    for (size_t i = 0; i < touches.size(); ++i) {
        const engine::Touch& touch = touches[i];
        if (touch.phase == engine::TouchPhase::Began) HandleTouchBegan(touch);
        else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            HandleTouchEnded(touch.fingerId);
    }
}

bool ClickController::IsInputDraggable() const {
    auto canvas = GameplayCanvas::Instance();
    return !canvas || !canvas->IsActiveBlocker();
}

void ClickController::HandleTouchBegan(const engine::Touch& touch) {
    if (_eventSystem && _eventSystem->Selected()) return;
    engine::Vector3 p = ScreenToWorld(touch.position);
    // The zero direction makes this a point probe under the finger, filling at most
    // kRaycastCapacity hits.
    int count = engine::Physics::Raycast({p.x, p.y}, {0, 0}, _raycastResults);
    int best = kMinLayer;
    engine::Ref<ICustomDragHandler> drag;
    engine::Ref<ClickableObject> tap;
    for (int i = 0; i < count; ++i) {
        engine::Transform hit = _raycastResults[static_cast<size_t>(i)].transform();
        if (!hit) continue;
        engine::Object hitObject = hit.object();
        if (auto interactable = hitObject.GetComponent<IInteractable>()) {
            // A blocked interactable drops the whole hit, so a ClickableObject on it or its
            // parents is not considered here either.
            if (interactable->IsBlocked()) continue;
            // A later hit wins a tie: with layers 3, 5, 5 the third is kept. Choosing one kind
            // clears the other, so drag and tap are never both set.
            if (interactable->Layer() >= best) {
                drag = interactable->Drag();
                best = interactable->Layer();
                tap.Reset();
                continue;
            }
        }
        if (auto clickable = hitObject.GetComponentInParent<ClickableObject>()) {
            if (clickable->Layer() >= best) {
                best = clickable->Layer();
                tap = clickable;
                drag.Reset();
            }
        }
    }
    for (auto& hit : _raycastResults) hit = {};
    bool allowed = IsInputDraggable();
    // The hold flag is shared by all DragHandlers, so a second finger cannot start another drag
    // while one is active; its touch goes on to the scroll test.
    if (drag && allowed && !DragHandler::IsHold()) {
        if (_level) _level->StopAnim();
        _currentDragObject = drag;
        drag->DragBegin(touch.fingerId, false);
        return;
    }
    if (tap && allowed) {
        if (_level) _level->StopAnim();
        _currentClickableObject = tap;
        tap->OnPointerDown(touch.fingerId, false);
        return;
    }
    HandleNonDraggableTouch({p.x, p.y}, touch.fingerId);
}

void ClickController::HandleNonDraggableTouch(engine::Vector2 worldPosition, int fingerId) {
    if (worldPosition.y > shelf::GameplayExtensions::BottomYPosition && _level) _level->StartScroling(fingerId);
}

void ClickController::HandleTouchEnded(int fingerId) {
    // The member is cleared before DragEnd, so handlers run by it already see no current drag and
    // cannot end it again through ReleaseDragItem.
    if (auto drag = _currentDragObject; drag && drag->CurrentTouchId() == fingerId) {
        _currentDragObject.Reset();
        drag->DragEnd(fingerId, false);
    }
    if (auto tap = _currentClickableObject; tap && tap->CurrentTouchId() == fingerId) {
        _currentClickableObject.Reset();
        if (tap->Release()) tap->OnClick();
    }
    // Raised for each ended or cancelled finger, whether or not it held something.
    _onTouchUp.Invoke(fingerId);
}

void ClickController::FixedUpdate() {
    auto drag = _currentDragObject;
    if (!drag) return;
    if (engine::Input::FindTouch(drag->CurrentTouchId())) {
        drag->Drag();
        return;
    }
    // The finger is gone although no end reached this drag, so close it here; otherwise it would
    // stay current.
    ReleaseDragItem(drag);
}

void ClickController::ReleaseDragItem(engine::Ref<ICustomDragHandler> dragHandler) {
    if (!dragHandler || !(dragHandler == _currentDragObject)) return;
    _currentDragObject.Reset();
    // Passing the object's own touch id satisfies the finger check in DragHandler::DragEnd.
    dragHandler->DragEnd(dragHandler->CurrentTouchId(), false);
}

// Hands the finger of the current drag to another object, forced so that DragHandler skips its
// activation delay. Without a current drag there is no finger to pass on and nothing happens.
void ClickController::SetDraggableObject(engine::Ref<ICustomDragHandler> draggableObject) {
    auto current = _currentDragObject;
    if (!current || !draggableObject) return;
    int finger = current->CurrentTouchId();
    _currentDragObject = draggableObject;
    draggableObject->DragBegin(finger, true);
}

void ClickController::OnApplicationPause(bool paused) {
    // Acts on resume only: the finger may have lifted meanwhile, so the drag ends as if it had.
    if (paused) return;
    if (auto drag = _currentDragObject) HandleTouchEnded(drag->CurrentTouchId());
}

bool ClickController::IsClickDraggableObject() const {
    int count = engine::Input::TouchCount();
    if (count == 0) return false;
    auto shelf = shelf::BottomShelf::Instance();
    if (shelf && shelf->IsOpened()) return false;
    engine::Vector3 p = ScreenToWorld(engine::Input::GetTouch(count - 1).position);
    // A local buffer, since this const query cannot write to _raycastResults.
    std::array<engine::RaycastHit, kRaycastCapacity> hits{};
    int n = engine::Physics::Raycast({p.x, p.y}, {0, 0}, hits);
    for (int i = 0; i < n; ++i) {
        engine::Object o = hits[static_cast<size_t>(i)].object();
        if (!o) continue;
        if (auto interactable = o.GetComponent<IInteractable>())
            if (!interactable->IsBlocked() && interactable->Layer() >= kMinLayer) return true;
        if (auto clickable = o.GetComponent<ClickableObject>())
            if (clickable->Layer() >= kMinLayer) return true;
    }
    return false;
}

}  // namespace world
