#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace world {
class BaseInteractable;
}

namespace shelf {

class ObjectInShelf;

// On a slot rectangle: the object it holds.
class ShelfParent : public engine::Component {
    ENGINE_REFLECT(ShelfParent);

public:
    engine::Ref<ObjectInShelf> ShelfItem;
    engine::Ref<world::BaseInteractable> Interactable;
};

}  // namespace shelf
