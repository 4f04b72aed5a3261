#pragma once
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "shelf/ObjectInShelf.h"

namespace objects {
class Item;
}

namespace shelf {

class ClickHandler;
class ShadowToggler;

// The slot component of an item: its shadow, shelf layer and save state in the tray, the slot's
// size from the item's picture, the throw into the room and the flight back.
class ItemInShelf : public ObjectInShelf {
    ENGINE_REFLECT(ItemInShelf);

public:
    static constexpr float kShadowWait = 1.0f;
    static constexpr float kSlotHeight = 215.0f;
    static constexpr float kSlotMargin = 100.0f;

    engine::Ref<objects::Item> _item;
    engine::Ref<ShadowToggler> _shadowToggler;

    engine::Ref<objects::Item> ShelfItem() const { return _item; }
    engine::Ref<ShadowToggler> Shadow() const { return _shadowToggler; }
    bool IsSizeConfigured() const { return _sizeConfigured; }

    void ApplyToShelf() override;
    void DragStarted() override;
    bool MoveToShelf() override;
    void ThrowRandomPlace() override;
    virtual float GetShadowScaleFactor();

    void OnCreate() override;
    void OnDestroy() override;

protected:
    void Init();
    void SyncSizeAndPosition();

private:
    engine::Task<> SetupShadow();
    engine::Task<> FlyToShelf();
    void OnClicked();

    engine::Ref<ClickHandler> _clicker;
    engine::EventToken _clickToken = 0;
    bool _moveInProcess = false;
    bool _sizeConfigured = false;
    bool _shadowPending = false;
};

}  // namespace shelf
