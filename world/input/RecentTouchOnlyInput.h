#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace world::input {

// The input source of the recent-touch module: remembers which finger is the most recent and
// raises a cancel for the one it replaces.
class RecentTouchOnlyInput : public engine::Component {
    ENGINE_REFLECT(RecentTouchOnlyInput);

public:
    bool _cancelTouchIfNextInteractable = false;

    engine::Event<const engine::Touch&>& OnTouchCancel() { return _onTouchCancel; }
    int MostRecentFingerId() const { return _mostRecentTouchFingerId; }

    void ProcessTouches();
    void TouchCancel(const engine::Touch& touch);
    // A blank record (finger -1) when that finger is not down.
    engine::Touch GetTouchByFingerId(int fingerId) const;
    engine::Touch MostRecentTouch() const { return GetTouchByFingerId(_mostRecentTouchFingerId); }
    bool IsTouchOnRaycast(const engine::Touch& touch);

    void OnCreate() override;

private:
    engine::Event<const engine::Touch&> _onTouchCancel;
    engine::Ref<engine::EventSystem> _eventSystem;
    int _mostRecentTouchFingerId = -1;
};

}  // namespace world::input
