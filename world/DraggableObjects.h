/*
 * Declares a data asset that holds items in the order they were added, with one event for
 * additions and one for removals. Readers get a const view, so changes go through the add and
 * remove calls, which keep list and events in step.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace objects {
class Item;
}

namespace world {

// The shared list of items now held by a finger.
class DraggableObjects : public engine::DataAsset {
    ENGINE_REFLECT(DraggableObjects);

public:
    engine::Event<engine::Ref<objects::Item>>& OnItemAdd() { return _onItemAdd; }
    engine::Event<engine::Ref<objects::Item>>& OnItemRemove() { return _onItemRemove; }
    // This refers to the live vector: an add or remove during a walk over it can invalidate the
    // iterators.
    const std::vector<engine::Ref<objects::Item>>& Items() const { return _items; }

    void AddItem(engine::Ref<objects::Item> item);
    void RemoveItem(engine::Ref<objects::Item> item);

private:
    std::vector<engine::Ref<objects::Item>> _items;
    engine::Event<engine::Ref<objects::Item>> _onItemAdd, _onItemRemove;
};

}  // namespace world
