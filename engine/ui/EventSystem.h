#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class PointerInputModule;

// Turns pointers into interface and world events. The current event system (the one enabled
// last) runs once a frame in Phase::PreUpdate, before the components' updates: the canvas pass
// brings every rectangle up to date, then its input module (the first enabled one on its
// object; a TouchInputModule is added when there is none) reads engine::Input and sends the
// events. The module runs on frames with touches or with pointers still on record. Input is only
// read, never consumed: raw-touch readers see the same touches.
class EventSystem : public Component {
    ENGINE_REFLECT(EventSystem);

public:
    static constexpr int kHookOrder = 0;
    static constexpr float kDefaultDragThreshold = 10;  // pixels at 160 dpi

    // The enabled event system that runs; none when there is none.
    static Ref<EventSystem> Current();

    Object Selected() const { return selected_; }
    // Deselects the old object and selects the new one (select and deselect handlers).
    void SetSelected(Object object);
    // Pixels a pointer moves before a press becomes a drag, at 160 dpi; scaled by the screen's
    // density, never below the base.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    float PixelDragThreshold() const;

    // Every raycaster's hits at a screen point, front first, in a buffer reused between calls.
    const std::vector<RaycastResult>& RaycastAll(Vector2 screenPoint);
    // The front hit, or an invalid result.
    RaycastResult RaycastFirst(Vector2 screenPoint);
    // Whether the pointer of that id is over an object that can be hit (any pointer for -1).
    bool IsPointerOverObject(int pointerId = -1) const;

    Ref<PointerInputModule> CurrentModule() const;
    bool HasFocus() const { return focused_; }

    // One frame of processing; the frame loop calls it on the current system.
    void Tick();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override { focused_ = focused; }

private:
    Object selected_;
    bool selecting_ = false;
    bool focused_ = true;
    float dragThreshold_ = kDefaultDragThreshold;
    std::vector<RaycastResult> results_;
    mutable Ref<PointerInputModule> module_;
};

}  // namespace engine
