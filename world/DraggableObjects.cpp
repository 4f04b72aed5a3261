/*
 * Keeps a list of items without duplicates and tells listeners about each change. An add or a
 * remove that would change nothing is logged and raises no event. A real change is made before its
 * event goes out, so a listener that reads the list sees it as it now stands.
 */
#include "world/DraggableObjects.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "objects/Item.h"

namespace world {

ENGINE_REGISTER(DraggableObjects, "Sandbox.Gameplay.DraggableObjects") {}

namespace {
std::string NameOf(const engine::Ref<objects::Item>& item) { return item ? item->object().Name() : std::string("null"); }
}  // namespace

void DraggableObjects::AddItem(engine::Ref<objects::Item> item) {
    if (std::find(_items.begin(), _items.end(), item) != _items.end()) {
        engine::Log::Message("[" + NameOf(item) + "] is already in the list of DragableObjects!");
        return;
    }
    _items.push_back(item);
    _onItemAdd.Invoke(item);
}

void DraggableObjects::RemoveItem(engine::Ref<objects::Item> item) {
    auto found = std::find(_items.begin(), _items.end(), item);
    if (found == _items.end()) {
        engine::Log::Message("[" + NameOf(item) + "] is NOT in the list of DragableObjects!");
        return;
    }
    // The item was passed by value, so it is still at hand for the event after its entry is gone.
    _items.erase(found);
    _onItemRemove.Invoke(item);
}

}  // namespace world
