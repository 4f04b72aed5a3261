#pragma once
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "world/ICustomDragHandler.h"

namespace world {

// Moves one object under its finger: activation (at once in the room, late for an object from
// the shelf), a clamped smooth follow in physics steps, the last step's movement for a throw,
// and the drag events in a fixed order. At most one drag is active in a room.
class DragHandler : public engine::Component, public ICustomDragHandler {
    ENGINE_REFLECT(DragHandler);

public:
    static constexpr float DelayBeforeAutoDrag = 1.0f;
    static constexpr float kFollowRate = 15.0f;
    static constexpr float kMinY = -5.25f;
    static constexpr float kMaxY = 10.0f;

    // A drag is active somewhere in the room, and where its finger is on the screen.
    static bool IsHold() { return s_isHold; }
    static engine::Vector2 Position() { return s_position; }
    static void ClearShared();

    DragEvent& OnDown() override { return _onDown; }
    DragEvent& DragStarted() override { return _dragStarted; }
    DragEvent& DragInProcess() override { return _dragInProcess; }
    DragEvent& OnUp() override { return _onUp; }
    DragEvent& DragEnded() override { return _dragEnded; }
    DragEvent& OnClick() override { return _onClick; }
    bool CanMoveOverShelf() const override { return _canMoveOverShelf; }
    void SetCanMoveOverShelf(bool value) override { _canMoveOverShelf = value; }
    bool DragBehaviour() const override { return _dragBehaviour; }
    void SetDragBehaviour(bool value) override { _dragBehaviour = value; }
    int CurrentTouchId() const override { return _currentTouchId; }
    engine::Vector2 LastInertia() const override { return _lastInertia; }
    void DragBegin(int fingerId, bool forced) override;
    void Drag() override;
    void DragEnd(int fingerId, bool forced) override;
    void Click() override { _onClick.Invoke(*this); }
    void SetClickPosition(engine::Vector2 offset) override { _offSet = {offset.x, offset.y, 0}; }

    bool IsDragging() const { return _isDragging; }
    bool IsWaiting() const { return _waiting; }

    void OnCreate() override;
    void OnDestroy() override;

protected:
    virtual engine::Vector3 PreprocessPosition(engine::Vector3 position) { return position; }

private:
    engine::Task<> WaitActivation(engine::CancellationToken token);
    bool ActivationTest(engine::Vector3 world);
    engine::Vector3 FingerWorld(engine::Vector2 screen) const;
    engine::Vector2 FingerScreen() const;
    void CancelWait();

    static inline bool s_isHold = false;
    static inline engine::Vector2 s_position;

    DragEvent _onDown, _dragStarted, _dragInProcess, _onUp, _dragEnded, _onClick;
    bool _canMoveOverShelf = true;
    bool _dragBehaviour = false;
    int _currentTouchId = 0;
    engine::Vector2 _lastInertia;
    engine::Vector3 _offSet{1, 1, 1};
    engine::Vector2 _clickPosition;
    engine::CancellationTokenSource _tokenSource;
    bool _waiting = false;
    engine::Ref<engine::Camera> _camera;
    bool _isDragging = false;
    float _timeToDrag = 0;
    float _maxX = 0;
    bool _dragActivated = false;
    engine::Vector2 _lastPosition, _nextPosition;
};

}  // namespace world
