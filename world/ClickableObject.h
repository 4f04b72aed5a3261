#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "world/IPointerDownProcessor.h"

namespace world {

// A tap-only world target: pressed by a touch begin, fired when that finger lifts anywhere.
class ClickableObject : public engine::Component, public IPointerDownProcessor {
    ENGINE_REFLECT(ClickableObject);

public:
    int Layer() const override = 0;
    void OnPointerDown(int fingerId, bool forced) override;
    void OnPointerUp(int fingerId);
    virtual void OnClick() {}

    bool IsHold() const { return _isHold; }
    int CurrentTouchId() const { return _currentTouchId; }
    // The router's release: clears the press and says whether it was held.
    bool Release();

private:
    bool _isHold = false;
    int _currentTouchId = 0;
};

}  // namespace world
