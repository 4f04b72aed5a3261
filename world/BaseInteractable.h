#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "shelf/ShelfItemType.h"
#include "world/DragHandler.h"
#include "world/IInteractable.h"

namespace world {

// The base of everything a finger can drag. Its layer is its pick priority, kept equal to the
// sorting order of its drawing, so what is drawn in front is picked first.
class BaseInteractable : public engine::Component, public IInteractable {
    ENGINE_REFLECT(BaseInteractable);

public:
    int Layer() const override { return _layer; }
    void SetLayer(int layer) override { _layer = layer; }
    bool IsBlocked() const override { return _isBlocked; }
    void SetIsBlocked(bool blocked) { _isBlocked = blocked; }
    // The object's drag handler; one is added on first use when the object has none.
    engine::Ref<ICustomDragHandler> Drag() override;

    shelf::ShelfItemType ItemType() const { return _itemType; }
    bool IsInShelf() const { return _isInShelf; }
    // An object in the shelf starts its drag late.
    void SetIsInShelf(bool inShelf);
    void ToggleCollider(bool toggleValue);
    // True makes the object pickable again, false keeps touches off it.
    void SetBlockInputPointer(bool isBlocked) { _isBlocked = !isBlocked; }

protected:
    shelf::ShelfItemType _itemType = shelf::ShelfItemType::Item;
    int _layer = 0;
    bool _isBlocked = false;
    bool _isInShelf = false;

private:
    engine::Ref<DragHandler> _dragHandler;
    engine::Ref<engine::Collider> _colliderDrag;
};

}  // namespace world
