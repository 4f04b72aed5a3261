#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "world/ClickableObject.h"
#include "world/ICustomDragHandler.h"

namespace world {

class Level;

// The room's touch router. At a touch begin it decides once, from what lies under the finger,
// whether the finger drags a draggable, presses a tap target or scrolls the room; it steps the
// one current drag in physics steps and ends drags and taps when their finger lifts.
class ClickController : public engine::Component {
    ENGINE_REFLECT(ClickController);

public:
    static constexpr int kRaycastCapacity = 10;
    static constexpr int kMinLayer = -10;

    static engine::Ref<ClickController> Instance() { return s_instance; }

    void Initialize(engine::Ref<Level> level);
    bool IsClickDraggableObject() const;
    void ReleaseDragItem(engine::Ref<ICustomDragHandler> dragHandler);
    void SetDraggableObject(engine::Ref<ICustomDragHandler> draggableObject);
    void HandleNonDraggableTouch(engine::Vector2 worldPosition, int fingerId);
    engine::Event<int>& OnTouchUp() { return _onTouchUp; }

    engine::Ref<ICustomDragHandler> CurrentDrag() const { return _currentDragObject; }
    engine::Ref<ClickableObject> CurrentClickable() const { return _currentClickableObject; }

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    void HandleTouchBegan(const engine::Touch& touch);
    void HandleTouchEnded(int fingerId);
    bool IsInputDraggable() const;
    engine::Vector3 ScreenToWorld(engine::Vector2 screen) const;

    static inline engine::Ref<ClickController> s_instance;

    engine::Event<int> _onTouchUp;
    engine::Ref<Level> _level;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<ICustomDragHandler> _currentDragObject;
    engine::Ref<ClickableObject> _currentClickableObject;
    engine::Ref<engine::EventSystem> _eventSystem;
    std::array<engine::RaycastHit, kRaycastCapacity> _raycastResults{};
};

}  // namespace world
