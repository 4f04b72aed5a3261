#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace objects {
class ItemSounds;
}
namespace world {
class Cell;
class RestrictedDraggableObject;
}  // namespace world

namespace shelf {

// The placed vehicle of a shelf vehicle: it stands on the floor line, slides sideways under the
// finger, and turns back into its shelf entry when pulled far enough up or down with the tray open.
class ShelfItemTransport : public engine::Component {
    ENGINE_REFLECT(ShelfItemTransport);

public:
    float _blockedPositionY = 5.17f;
    float _miltiplierScaleTransport = 1.3f;
    engine::Ref<world::RestrictedDraggableObject> _restrictedDraggable;
    engine::Ref<world::Cell> cell;
    engine::Ref<objects::ItemSounds> _itemSounds;

    // The floor line is at world y = -BlockedPositionY.
    float BlockedPositionY() const { return _blockedPositionY; }
    float MultiplierScaleTransport() const { return _miltiplierScaleTransport; }
    engine::Ref<world::Cell> Cell() const { return cell; }
    engine::Event<>& OnPullOut() { return _onPullOut; }

    void PullOut();
    // Empties the seat and hides the vehicle; false when it was not shown.
    bool PrepareToShelf();

    void Start() override;
    void OnDestroy() override;

private:
    void ThrowRider();
    void ThrowCargo();

    engine::Event<> _onPullOut;
    bool _subscribed = false;
};

}  // namespace shelf
