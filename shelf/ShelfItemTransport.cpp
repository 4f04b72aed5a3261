/*
 * Takes a placed vehicle out of the room, either when it is pulled out or when PrepareToShelf is
 * called. Both paths throw off cargo and rider before hiding the object, but only PullOut needs an
 * open shelf, plays the grab sound and raises the event.
 */
#include "shelf/ShelfItemTransport.h"

#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "objects/ItemSounds.h"
#include "objects/Transport.h"
#include "shelf/BottomShelf.h"
#include "world/Cell.h"
#include "world/RestrictedDraggableObject.h"

namespace shelf {

ENGINE_REGISTER(ShelfItemTransport, "Gameplay.UI.BottomShelf.ShelfItemTransport") {
    t.Field("_blockedPositionY", &ShelfItemTransport::_blockedPositionY);
    t.Field("_miltiplierScaleTransport", &ShelfItemTransport::_miltiplierScaleTransport);
    t.Field("_restrictedDraggable", &ShelfItemTransport::_restrictedDraggable);
    t.Field("cell", &ShelfItemTransport::cell);
    t.Field("_itemSounds", &ShelfItemTransport::_itemSounds);
}

void ShelfItemTransport::Start() {
    if (!_restrictedDraggable) _restrictedDraggable = GetComponent<world::RestrictedDraggableObject>();
    if (!_restrictedDraggable) return;
    engine::Ref<ShelfItemTransport> self(this);
    // Assigned, not added, so it replaces an earlier callback. The captured Ref is tested at the
    // call, so a component that is gone is not touched.
    _restrictedDraggable->OnPullOut = [self] {
        if (self) self->PullOut();
    };
    _subscribed = true;
}

void ShelfItemTransport::OnDestroy() {
    // An empty callable, not a null one, so the draggable can still call it.
    if (_subscribed && _restrictedDraggable) _restrictedDraggable->OnPullOut = [] {};
    _subscribed = false;
}

void ShelfItemTransport::ThrowRider() {
    if (auto transport = GetComponent<objects::Transport>()) transport->ThrowCharacter();
}

void ShelfItemTransport::ThrowCargo() {
    if (cell && cell->GetItem()) {
        cell->GetItem()->ThrowAway(0.3f, objects::TypeForceDirection::Random, true);
        // Thrown first and cleared second, because the throw reaches the item through the cell.
        cell->ClearCell(engine::Ref<objects::Item>());
    }
}

void ShelfItemTransport::PullOut() {
    auto shelf = BottomShelf::Instance();
    if (!shelf || !shelf->IsOpened()) return;
    ThrowCargo();
    // The sound goes first: once the vehicle is hidden its source is silent.
    if (_itemSounds) _itemSounds->PlayGrab();
    // Listeners run while the vehicle is still shown and its rider not yet thrown, but with the
    // cargo already gone.
    _onPullOut.Invoke();
    ThrowRider();
    object().SetActive(false);
}

bool ShelfItemTransport::PrepareToShelf() {
    if (!object().ActiveSelf()) return false;
    // What rides on the seat stays in the room: hidden with the vehicle it would be nowhere.
    ThrowCargo();
    ThrowRider();
    object().SetActive(false);
    return true;
}

}  // namespace shelf
