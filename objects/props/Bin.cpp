/*
 * Sends a swallowed item back by one of two routes, chosen by IsShelfItem, and recognises a bin's
 * cells by their parent.
 */
#include "objects/props/Bin.h"

#include "objects/Item.h"
#include "shelf/GameplayExtensions.h"
#include "world/Level.h"

namespace objects::props {

void Bin::Utilize(engine::Ref<Item> item) {
    if (!item) return;
    if (!item->IsShelfItem) {
        item->Respawn(0, kRespawnDelay);
        return;
    }
    shelf::GameplayExtensions::UtilizeShelfItem(item);
}

bool Bin::IsBinCell(engine::Object cell) {
    if (!cell) return false;
    engine::Transform parent = cell.transform().Parent();
    if (!parent) return false;
    // Asks the direct parent only; a cell nested deeper under a bin does not count.
    return static_cast<bool>(parent.object().GetComponent<world::ITrash>());
}

}  // namespace objects::props
