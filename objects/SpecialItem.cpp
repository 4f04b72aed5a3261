/*
 * Registers SpecialItem without fields and fetches that component from an item; an empty reference
 * is what turns the answer false.
 */
#include "objects/SpecialItem.h"

#include "engine/scene/Reflection.h"
#include "objects/Item.h"

namespace objects {

ENGINE_REGISTER(SpecialItem, "Sandbox.Gameplay.Items.SpecialItem") {}

bool TryGetSpetialItem(const Item& item, engine::Ref<SpecialItem>& specialItem) {
    specialItem = item.GetComponent<SpecialItem>();
    return static_cast<bool>(specialItem);
}

}  // namespace objects
