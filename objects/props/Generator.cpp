/*
 * Looks upward from the prop for an ItemGenerator and passes the new item on to it.
 */
#include "objects/props/Generator.h"

#include "engine/core/Log.h"
#include "objects/Item.h"
#include "objects/ItemGenerator.h"

namespace objects::props {

bool HandToGenerator(engine::Object prop, engine::Ref<Item> item, const ItemGenerateParams& generateParams) {
    if (!item) return false;
    auto generator = prop ? prop.GetComponentInParent<ItemGenerator>(true) : engine::Ref<ItemGenerator>{};
    if (!generator) {
        // Still a working item, only without a slot.
        engine::Log::Warning("No ItemGenerator for the item " + item->object().Name() + " of " + (prop ? prop.Name() : "none"));
        // No generator takes the item over on this path, so it is initialized here; false tells
        // the caller that it has no slot.
        item->Initialize(true);
        return false;
    }
    generator->AddGeneratedItem(item, generateParams);
    return true;
}

}  // namespace objects::props
