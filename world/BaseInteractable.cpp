/*
 * Looks up a draggable object's drag handler and collider on first use and keeps them for later
 * shelf and touch changes.
 */
#include "world/BaseInteractable.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(BaseInteractable, "Sandbox.Gameplay.BaseInteractable") {
    t.Field("_itemType", &BaseInteractable::_itemType);
    t.Field("Layer", &BaseInteractable::_layer);
    t.Field("IsBlocked", &BaseInteractable::_isBlocked);
}

engine::Ref<ICustomDragHandler> BaseInteractable::Drag() {
    if (!_dragHandler) {
        _dragHandler = GetComponent<DragHandler>();
        if (!_dragHandler) _dragHandler = object().AddComponent<DragHandler>();
    }
    return _dragHandler;
}

void BaseInteractable::SetIsInShelf(bool inShelf) {
    _isInShelf = inShelf;
    // The flag is inverted: in the shelf means SetDragBehaviour(false). Going through Drag() means
    // this call can add a handler to the object.
    if (auto drag = Drag()) drag->SetDragBehaviour(!inShelf);
}

void BaseInteractable::ToggleCollider(bool toggleValue) {
    if (!_colliderDrag) _colliderDrag = GetComponent<engine::Collider>();
    // Without a collider the call does nothing.
    if (_colliderDrag) _colliderDrag->SetEnabled(toggleValue);
}

}  // namespace world
