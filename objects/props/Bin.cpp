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
    for (auto& component : parent.object().GetComponents<engine::Component>())
        if (dynamic_cast<const world::ITrash*>(component.Get())) return true;
    return false;
}

}  // namespace objects::props
