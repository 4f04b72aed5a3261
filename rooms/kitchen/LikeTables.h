#pragma once
#include "engine/core/Component.h"
#include "objects/TypeSpetialItemStatus.h"
#include "rooms/kitchen/TypeCocktail.h"

namespace objects {
class ItemStatusForCharacters;
}

namespace kitchen {

// The cast's likes of kitchen dishes. Each call replaces the item's whole like table.
class LikeTables {
public:
    // A flavour other than the three or a cup id outside 1 to 5 leaves the table as it is.
    static bool ApplyCocktail(engine::Ref<objects::ItemStatusForCharacters> statuses, int id, TypeCocktail typeCocktail);
    static bool ApplyDish(engine::Ref<objects::ItemStatusForCharacters> statuses, objects::TypeSpetialItemStatus status);
};

}  // namespace kitchen
