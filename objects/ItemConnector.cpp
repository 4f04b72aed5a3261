/*
 * Stacks items by linking connectors into a chain, with one attached item per connector. SetItem
 * links an item, parents it here and makes it follow its carrier's draw order and motion state;
 * RemoveItem cuts the same links and may throw the item out. The neighbour links up and down drive
 * the shared stack height, so they must change before it is recalculated. Initialize has to bind
 * the owning item first, since layers, saving and the loop check all rely on it.
 */
#include "objects/ItemConnector.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "objects/ItemSave.h"
#include "objects/ItemStatus.h"

namespace objects {

ENGINE_REGISTER(ItemConnector, "Sandbox.Gameplay.Items.ItemConnector") {
    t.Field("_attachedItem", &ItemConnector::_attachedItem);
    t.Field("_isUpConnect", &ItemConnector::_isUpConnect);
    t.Field("_ignoreDownPointOfChild", &ItemConnector::_ignoreDownPointOfChild);
    t.Field("_downPointTransform", &ItemConnector::_downPointTransform);
    t.Field("_useDownPoint", &ItemConnector::_useDownPoint);
}

namespace {
// Walks stop here even if a broken link ever closed a loop; a real chain is at most 6 long.
constexpr int kWalkLimit = 64;
}  // namespace

void ItemConnector::Initialize(engine::Ref<Item> item) {
    if (_isInitialized) return;
    _isInitialized = true;
    _collider = GetComponent<engine::Collider>();
    _item = item;
    if (!_isUpConnect) return;
    // Enabled before the attached item is handled, because SetItem switches the collider off again
    // once something is stacked.
    if (_collider) _collider->SetEnabled(true);
    if (auto attached = _attachedItem) {
        // A stack laid out in a template may start before its upper item did.
        attached->Initialize(false);
        SetItem(attached, attached->GetItemConnector(), true);
    }
}

void ItemConnector::SetItem(engine::Ref<Item> item, engine::Ref<ItemConnector> itemConnector, bool isStart) {
    if (!item) return;
    engine::Ref<ItemConnector> self(this);
    if (!_isUpConnect) {
        // A connector that cannot carry links nothing and sends the item off with force 0.
        item->ThrowAway(0, TypeForceDirection::Random, true);
        return;
    }
    // Stacking the owner onto its own stack would close a loop.
    if (item == _item || (itemConnector && itemConnector->IsInChainAbove(_item))) {
        engine::Log::Warning("ItemConnector '" + object().Name() + "': " + item->object().Name() +
                             " carries this stack; not stacked");
        // During Initialize the field names the item before it is stacked, so a refusal must clear
        // it or the connector would count as occupied.
        if (_attachedItem == item && !_upItem) _attachedItem = {};
        return;
    }
    // One item a connector, one connector an item: whatever held either lets go first.
    if (_attachedItem && _attachedItem != item && (_upItem || _attachedItem->GetItemConnectorParent() == self))
        RemoveItem(true);
    // An item already linked here is not made to leave; one standing elsewhere must let go before
    // its parent link is replaced.
    if (item->GetItemConnectorParent() != self) item->LeaveStack();
    if (_collider) _collider->SetEnabled(false);
    _attachedItem = item;

    // Read before the reparenting below, so it is relative to the parent the item has at this
    // moment.
    engine::Vector3 local = item->transform().LocalPosition();
    // An id of -1 means there is no carrier id to save a link to, so the position is saved in its
    // place.
    if (!_item || _item->IdForSave == -1)
        item->GetItemSave()->SaveLocalPosition(local);
    else
        item->GetItemSave()->SaveConnect(_item->IdForSave);
    if (itemConnector) itemConnector->UpdateConnect(local);

    item->transform().SetParent(transform(), true);
    engine::Vector2 target{0, 0};
    if (!_ignoreDownPointOfChild && itemConnector) {
        engine::Vector3 down = itemConnector->GetDownPoind();
        // Negating the down point brings it onto this connector's origin: a point at (0, -0.5)
        // puts the item at (0, 0.5).
        target = {-down.x, -down.y};
    }
    item->SetItemPositionAnim(target, {0, 0, 0}, isStart ? 0.0f : 0.3f);

    if (_item) {
        _item->OnChangeLayer().Add([this](int layer) { ChangeAttachedItemLayer(layer); }, this);
        if (ItemStatus* status = _item->GetItemStatus()) {
            engine::Ref<Item> upper = item;
            status->SetOnChangeDinamic([upper](bool value) {
                if (!upper) return;
                if (ItemStatus* above = upper->GetItemStatus()) above->ChangeDinamic(value);
            });
        }
        // The event reports only later changes, so the current layer is applied once by hand.
        ChangeAttachedItemLayer(_item->Layer());
    }

    // Both directions are linked before the recalculation, which counts along them.
    _upItem = itemConnector;
    if (itemConnector) itemConnector->_downItem = self;
    RecalculateItemsHeight();
    item->SetAtAnotherItem(true);
    item->SetItemConnectorParent(self);
    engine::Log::Message("nnnnn connecting " + object().Name());
    _onSetItem.Invoke(item);
}

void ItemConnector::Unsubscribe() {
    if (!_item) return;
    // The handler was added under this connector as its key and captures it, so it must go when
    // the link ends.
    _item->OnChangeLayer().RemoveAllOf(this);
    if (ItemStatus* status = _item->GetItemStatus()) status->SetOnChangeDinamic(nullptr);
}

void ItemConnector::RemoveItem(bool isThrowAway) {
    engine::Ref<ItemConnector> self(this);
    engine::Ref<Item> released = _attachedItem;
    if (released) Unsubscribe();
    if (_collider) _collider->SetEnabled(true);
    _attachedItem = {};
    engine::Ref<ItemConnector> up = _upItem;
    _upItem = {};
    // The upper part is cut off in both directions before either side recounts. If the lowest of
    // three connectors lets go, the upper two get height 2 and this one gets 1.
    if (up) {
        up->_downItem = {};
        up->RecalculateItemsHeight();
    }
    RecalculateItemsHeight();
    // The links are cut before the throw, so the item leaves a stack that no longer records it.
    if (!released) return;
    // An item that has meanwhile been linked to another connector keeps that newer link.
    if (released->GetItemConnectorParent() == self) released->SetItemConnectorParent({});
    if (isThrowAway) released->ThrowAway(0.3f, TypeForceDirection::Random, true);
}

void ItemConnector::EnableCollider(bool value) {
    if (_upItem || !_isUpConnect || !_collider) return;
    _collider->SetEnabled(value);
}

// Walks up from this connector and saves the given position for each item where it or its carrier
// has id -1. Pairs with two real ids are passed over, and the walk ends at the first connector
// with nothing attached.
void ItemConnector::UpdateConnect(engine::Vector3 position) {
    const ItemConnector* current = this;
    for (int step = 0; current && current->_item && step < kWalkLimit; ++step) {
        engine::Ref<Item> above = current->_attachedItem;
        if (!above) return;
        if (current->_item->IdForSave == -1 || above->IdForSave == -1) above->GetItemSave()->SaveLocalPosition(position);
        engine::Ref<ItemConnector> next = above->GetItemConnector();
        current = next.Get();
        if (current == this) return;
    }
}

void ItemConnector::ChangeAttachedItemLayer(int value) {
    // Two above the carrier: a carrier at layer 300 puts this item at 302.
    if (_attachedItem) _attachedItem->ChangeLayer(value + 2);
}

void ItemConnector::RecalculateItemsHeight() {
    // The 1 is this connector itself: with one above and one below, the height is 3, and all three
    // store it.
    int height = CheckUpItems(0) + CheckDownItems(0) + 1;
    SetUpItemHeigthValue(height);
    SetDownItemHeigthValue(height);
}

int ItemConnector::CheckUpItems(int startValue) const {
    int count = startValue;
    // Coming back to this connector ends a closed loop; the limit ends one that does not pass
    // through it.
    for (const ItemConnector* c = _upItem.Get(); c && c != this && count - startValue < kWalkLimit; c = c->_upItem.Get()) ++count;
    return count;
}

int ItemConnector::CheckDownItems(int startValue) const {
    int count = startValue;
    for (const ItemConnector* c = _downItem.Get(); c && c != this && count - startValue < kWalkLimit; c = c->_downItem.Get())
        ++count;
    return count;
}

void ItemConnector::SetUpItemHeigthValue(int value) {
    _itemsHeight = value;
    int steps = 0;
    for (ItemConnector* c = _upItem.Get(); c && c != this && steps < kWalkLimit; c = c->_upItem.Get(), ++steps) c->_itemsHeight = value;
}

void ItemConnector::SetDownItemHeigthValue(int value) {
    _itemsHeight = value;
    int steps = 0;
    for (ItemConnector* c = _downItem.Get(); c && c != this && steps < kWalkLimit; c = c->_downItem.Get(), ++steps)
        c->_itemsHeight = value;
}

// Adds the two local positions without applying rotation or scale; a connector at y 1 with a down
// point at -1.5 gives -0.5.
engine::Vector3 ItemConnector::GetDownPoind() const {
    if (!_useDownPoint) return {0, 0, 0};
    engine::Vector3 own = transform().LocalPosition();
    engine::Vector3 down = _downPointTransform ? _downPointTransform.LocalPosition() : engine::Vector3{0, 0, 0};
    return {own.x + down.x, own.y + down.y, own.z + down.z};
}

bool ItemConnector::IsInChainAbove(engine::Ref<Item> item) const {
    if (!item) return false;
    // Checked apart from the walk, because an attached item without a connector leaves no upper
    // link to follow.
    if (_attachedItem == item) return true;
    int steps = 0;
    for (const ItemConnector* c = _upItem.Get(); c && c != this && steps < kWalkLimit; c = c->_upItem.Get(), ++steps)
        if (c->_item == item || c->_attachedItem == item) return true;
    return false;
}

}  // namespace objects
