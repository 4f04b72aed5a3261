#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"

namespace objects {

class Item;

// The stacking point on top of an item, on a child object with a trigger. An item stacked here
// becomes a child of the connector, is drawn two orders in front of its owner and rides along
// when the owner moves. Connectors chain from the bottom item up; each knows the height of its
// whole stack.
class ItemConnector : public engine::Component {
    ENGINE_REFLECT(ItemConnector);

public:
    static constexpr int kMaxStackHeight = 6;

    // Once: binds the owner and makes the link to an item the scene or the restore put here.
    void Initialize(engine::Ref<Item> item);
    // Stacks item, whose own connector is itemConnector, onto this one; isStart places it at once.
    void SetItem(engine::Ref<Item> item, engine::Ref<ItemConnector> itemConnector, bool isStart);
    // Lets go of the stacked item; the part above becomes a stack of its own.
    void RemoveItem(bool isThrowAway);
    void EnableCollider(bool value);
    // Items up the chain that cannot be linked by save id record position as their floor place.
    void UpdateConnect(engine::Vector3 position);
    void ChangeAttachedItemLayer(int value);
    void RecalculateItemsHeight();
    int CheckUpItems(int startValue) const;
    int CheckDownItems(int startValue) const;
    void SetUpItemHeigthValue(int value);
    void SetDownItemHeigthValue(int value);
    void SetUpItem(engine::Ref<ItemConnector> itemConnector) { _upItem = itemConnector; }
    void SetDownItem(engine::Ref<ItemConnector> itemConnector) { _downItem = itemConnector; }
    engine::Vector3 GetDownPoind() const;
    // Only records the item; Initialize makes the link.
    void SetItemOnStart(engine::Ref<Item> item) { _attachedItem = item; }
    // Whether item stands anywhere above this connector, however long the chain.
    bool IsInChainAbove(engine::Ref<Item> item) const;

    int ItemsHeight() const { return _itemsHeight; }
    bool IsBlock() const { return _isBlock; }
    void SetIsBlock(bool value) { _isBlock = value; }
    bool IsInitialized() const { return _isInitialized; }
    void SetIsInitialized(bool value) { _isInitialized = value; }
    bool IsUpConnect() const { return _isUpConnect; }
    engine::Ref<Item> AttachedItem() const { return _attachedItem; }
    engine::Ref<Item> MainItem() const { return _item; }
    engine::Ref<ItemConnector> UpItem() const { return _upItem; }
    engine::Ref<ItemConnector> DownItem() const { return _downItem; }
    engine::Event<engine::Ref<Item>>& OnSetItem() { return _onSetItem; }

private:
    // Stops the layer and motion relays from the owner to the stacked item.
    void Unsubscribe();

    engine::Ref<Item> _attachedItem;
    bool _isUpConnect = true;
    bool _ignoreDownPointOfChild = false;
    engine::Transform _downPointTransform;
    bool _useDownPoint = false;
    engine::Ref<ItemConnector> _downItem;
    engine::Ref<ItemConnector> _upItem;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<Item> _item;
    int _itemsHeight = 1;
    bool _isBlock = false;
    bool _isInitialized = false;
    engine::Event<engine::Ref<Item>> _onSetItem;
};

}  // namespace objects
