/*
 * Subscribes to its item's down and up events while enabled and passes them on to the shared list.
 */
#include "world/ItemWatcher.h"

#include "engine/scene/Reflection.h"
#include "objects/Item.h"

namespace world {

ENGINE_REGISTER(ItemWatcher, "Sandbox.Gameplay.ItemWatcher") { t.Field("_draggableObjects", &ItemWatcher::_draggableObjects); }

void ItemWatcher::OnEnable() {
    _item = GetComponent<objects::Item>();
    if (!_item || !_draggableObjects) return;
    // The handlers hold the list weakly, so they do not keep it alive and do nothing once it is
    // gone.
    std::weak_ptr<DraggableObjects> list = _draggableObjects;
    _item->OnDownItem().Add([list](objects::Item& item) {
        if (auto l = list.lock()) l->AddItem(engine::Ref<objects::Item>(&item));
    }, this);
    _item->OnUpItem().Add([list](objects::Item& item) {
        if (auto l = list.lock()) l->RemoveItem(engine::Ref<objects::Item>(&item));
    }, this);
}

void ItemWatcher::OnDisable() {
    if (!_item) return;
    // Removes the handlers that OnEnable added with this as their owner; otherwise enabling again
    // would add a second set.
    _item->OnDownItem().RemoveAllOf(this);
    _item->OnUpItem().RemoveAllOf(this);
}

}  // namespace world
